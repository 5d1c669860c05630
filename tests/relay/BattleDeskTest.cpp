/*
 * Plays versus battles through the calls the game itself makes, against a real local relay, a
 * refusing or silent one, and the practice opponent. An installed DesktopHost takes up those
 * calls, and the frames given to its update() carry the battle desk from searching to an online or
 * practice race. The results are read from four sides: FakeUi keeps boxes, questions and results,
 * BattleListener counts the events meant for the battle screen, LogCapture holds the log, and
 * battles.jsonl the reports. A host has to be installed before the first call. The last test
 * compares the font with the host's texts.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include "../app/LogCapture.h"
#include "../app/TempDir.h"
#include "LocalRelay.h"
#include "Players.h"
#include "battle/NetBattleData.h"
#include "desktop/BattleResult.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostTexts.h"
#include "engine/base/FileUtils.h"

// POSIX leaves the declaration of environ to the program; it is handed to posix_spawn so that the
// second game inherits this process's environment.
extern char** environ;

using Kind = battle::BattleEvent::Kind;

namespace {

// These are the messages the game's own helpers put on the wire: netBattleFindSomething() reaches
// the other side as FIND and netBattleSentDaBian() as STOOL, so a test can send them in bob's
// name.
constexpr const char* FIND = "11,0,1,0,0,0,0";
constexpr const char* STOOL = "55,0,1,0,0,0,0";

// Plays the player at the screen. Callbacks are stored, not called, so a test decides when a
// button is pressed; it can also look back at everything that was shown.
class FakeUi : public HostUi, public BattleUi {
public:
    void confirm(const std::string& question, const std::string&, const std::string&, SafeAnswer,
                 std::function<void(bool)> answer) override {
        questions.push_back(question);
        // Only the latest question can be answered: a new one replaces the callback of the one
        // before.
        pending = std::move(answer);
    }
    void vibrate(int) override {}
    void quit() override {}
    void playVideo(const std::string&, std::function<void()> finished) override {
        // A video counts as watched to its end at once, so nothing that waits for it gets stuck.
        if (finished) finished();
    }
    void showSearching(const std::string& text, const std::string&, std::function<void()> cancelled) override {
        boxes.push_back(text);
        boxUp = true;
        cancel = std::move(cancelled);
    }
    // Only the flag goes down; the text stays in boxes as a record of what was shown.
    void closeSearching() override { boxUp = false; }
    void showResult(const BattleResult& result) override { results.push_back(result); }

    std::vector<std::string> questions;
    std::function<void(bool)> pending;
    std::vector<std::string> boxes;
    bool boxUp = false;
    std::function<void()> cancel;
    std::vector<BattleResult> results;
};

// Counts the battle's events as the battle screen would hear them.
class BattleListener : public eng::Ref {
public:
    // Adding and removing walk the same list from handlers(), so an event added there is also
    // taken off again when the listener dies.
    BattleListener() {
        for (auto [type, handler] : handlers()) ComEventDispacher::getInstance()->addEventListener(this, type, handler);
    }
    ~BattleListener() override {
        for (auto [type, handler] : handlers()) ComEventDispacher::getInstance()->removeEventListener(this, type, handler);
    }
    void matched() { ++counts[41]; }
    void enemyFound() { ++counts[43]; }
    void enemyWrong() { ++counts[44]; }
    void stool() { ++counts[48]; }
    // Indexing a map creates a missing entry as 0, so a test can ask for an event that never came.
    std::map<int, int> counts;

private:
    std::vector<std::pair<EDataSaveType, eng::SEL_CallFunc>> handlers() {
        return {{EVENT_BATTLE_MATCHED, callfunc_selector(BattleListener::matched)},
                {EVENT_ENEMY_FOUND, callfunc_selector(BattleListener::enemyFound)},
                {EVENT_ENEMY_WRONG, callfunc_selector(BattleListener::enemyWrong)},
                {EVENT_ENEMY_STOOL, callfunc_selector(BattleListener::stool)}};
    }
};

class BattleDeskTest : public ::testing::Test {
protected:
    // All files go into the test's own folder. The fixed seed keeps the practice opponent's
    // choices the same from run to run, and the payment policy is Never, so no purchase gets in
    // the way.
    DesktopHostOptions options(const std::string& settingsPath, std::vector<std::string> servers = {}) {
        DesktopHostOptions o;
        o.payPolicy = PayPolicy::Never;
        o.analyticsPath = dir.file("analytics.jsonl");
        o.battle.settingsPath = settingsPath;
        o.battle.reportsPath = dir.file("battles.jsonl");
        o.battle.relayServers = std::move(servers);
        o.battle.practiceSeed = 5;
        return o;
    }
    // Frames until `done` or the wall-clock limit.
    bool run(DesktopHost& host, const std::function<bool()>& done, int timeoutMs) {
        // Each poll runs one frame and then asks done. A frame is worth 1/60 s of game time
        // however long it really takes, while the limit counts real time. A done that is always
        // false simply keeps the host running for that long.
        return waitFor([&] {
            host.update(1.0 / 60);
            return done();
        }, timeoutMs);
    }
    std::vector<nlohmann::json> reports() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir.file("battles.jsonl"));
        // A line that is not complete JSON makes parse() throw, which fails the test.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TempDir dir;
    // Hosts are locals of the tests and keep a reference to ui, so it has to outlive them, which
    // it does as a member of the fixture.
    FakeUi ui;
};

// A port that takes connections and never says a word, like a relay that hangs.
struct SilentListener {
    SilentListener() {
        // accept() is never called: the kernel completes the connection through the listen queue
        // by itself. The client therefore gets connected and then waits in vain for the greeting a
        // NATS server sends first.
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, so the system picks a free one; getsockname() then tells
        // which. No fixed port can collide with another program.
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd, 4);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentListener() { close(fd); }
    int fd = -1;
    int port = 0;
};

// Threads of this process now.
int threadCount() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        // The line reads "Threads:", a tab and the number. substr(8) cuts the word with its colon,
        // and stoi skips the tab.
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

int closedPort() {
    SilentListener once;  // bound and closed again: nobody listens there now
    // The number is copied out before the destructor closes the socket.
    return once.port;
}

}  // namespace

TEST_F(BattleDeskTest, WithNoRelayTheVersusButtonLeadsToAPracticeRace) {
    SilentListener hanging;
    // The two ways a relay can fail take different paths: a refused connection reports an error at
    // once, while the silent port is only given up after a time limit.
    const std::vector<std::string> nobodyThere[] = {
        {"nats://127.0.0.1:" + std::to_string(closedPort())},   // refused at once
        {"nats://127.0.0.1:" + std::to_string(hanging.port)},   // answers nothing
    };
    for (const auto& servers : nobodyThere) {
        DesktopHost host(ui, options(dir.file("none.conf"), servers), &ui);
        host.install();
        BattleListener listener;
        LogCapture log;
        battleClientStartGameCenterActivity();
        EXPECT_TRUE(ui.boxUp);
        ASSERT_TRUE(run(host, [&] { return host.battle()->stage() == BattleDesk::Stage::RacingPractice; }, 4000))
            << servers[0];
        EXPECT_FALSE(ui.boxUp);
        EXPECT_EQ(listener.counts[41], 1);
        NetBattleData* data = NetBattleData::sharedNetBattleData();
        EXPECT_EQ(data->me()->uid, "player");
        EXPECT_EQ(data->enemy()->uid, "practice-normal");

        // A whole race of frames: the practice opponent finds things.
        for (int frame = 0; frame < 63 * 60; ++frame) host.update(1.0 / 60);
        EXPECT_GT(listener.counts[43], 0);
        // The expected score is finds minus wrong taps, held at 9: 7 finds and 2 wrong taps give
        // 5, while 12 and 1 would give 11 and show 9.
        EXPECT_EQ(data->enemy()->getScore(), std::min(9, listener.counts[43] - listener.counts[44]))
            << "finds " << listener.counts[43] << ", wrong taps " << listener.counts[44];
        battleClientSendMessage(STOOL);  // goes to the practice opponent, harmlessly
        // ui serves both rounds of the loop, so the new result is counted against those already
        // there.
        const std::size_t shown = ui.results.size();
        netBattleTimeOver();
        EXPECT_TRUE(log.contains("host battle: practice race over"));
        // The result box: the practice opponent by its name on screen, both counts, the clock ran out.
        ASSERT_EQ(ui.results.size(), shown + 1);
        const BattleResult& result = ui.results.back();
        EXPECT_EQ(result.me.name, "player");
        EXPECT_EQ(result.opponent.name, hostText(battleresult::PRACTICE_OPPONENT));
        EXPECT_EQ(result.me.finds, data->me()->getScore());
        EXPECT_EQ(result.opponent.finds, data->enemy()->getScore());
        EXPECT_EQ(result.opponent.secondsLeft, 0);
    }
    auto kept = reports();
    // Both rounds write into the same folder, so the file holds one report for each, in order.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]["practice"], true);
    EXPECT_EQ(kept[0]["opponent"], "practice-normal");
    // The report is written with single quotes, which is not strict JSON, so it is searched as
    // text instead of being parsed.
    EXPECT_NE(kept[0]["report"].get<std::string>().find("'rk_uid':'player'"), std::string::npos);
}

// Every versus press against a relay that never answers used to leave its
// client's worker waiting until the program ended.
TEST_F(BattleDeskTest, VersusAttemptsAgainstASilentRelayLeaveNoThreadsBehind) {
    SilentListener silent;
    DesktopHostOptions o = options(dir.file("relay.conf"), {"nats://127.0.0.1:" + std::to_string(silent.port)});
    // A short wait for the relay's answer keeps the seven attempts of this test quick.
    o.battle.relayAnswerMs = 200;
    DesktopHost host(ui, o, &ui);
    host.install();
    // An ASSERT inside a lambda leaves only the lambda. The callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that a failed attempt ends the whole test.
    auto attempt = [&] {
        battleClientStartGameCenterActivity();
        ASSERT_TRUE(run(host, [&] { return host.battle()->stage() == BattleDesk::Stage::RacingPractice; }, 5000));
        netBattleTimeOver();
    };
    // The first one starts the relay library's own threads, which stay.
    ASSERT_NO_FATAL_FAILURE(attempt());
    // Frames go on for 2.5 s so that whatever the first attempt leaves running for a moment can
    // end before the threads are counted.
    run(host, [] { return false; }, 2500);
    const int before = threadCount();
    for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(attempt());
    // Workers may take a while to end, so the count gets up to 5 s to come back down. One thread
    // kept per attempt would leave it 6 too high.
    EXPECT_TRUE(run(host, [&] { return threadCount() <= before; }, 5000))
        << threadCount() << " threads after 6 more attempts, " << before << " before";
}

TEST_F(BattleDeskTest, UnusableRelaySettingsLeadToPracticeOnTheNextFrameNeverInsideTheCall) {
    // The stream is a temporary, closed at the end of this statement, so the host finds the line
    // already on disk.
    std::ofstream(dir.file("broken.conf")) << "colour = red\n";
    DesktopHost host(ui, options(dir.file("broken.conf")), &ui);
    host.install();
    BattleListener listener;
    LogCapture log;
    battleClientStartGameCenterActivity();
    // Straight after the call there is no match yet and the box is still up. A caller can thus
    // finish its own work before the event reaches it from update().
    EXPECT_EQ(listener.counts[41], 0);
    EXPECT_TRUE(ui.boxUp);
    host.update(1.0 / 60);
    EXPECT_EQ(listener.counts[41], 1);
    EXPECT_EQ(host.battle()->stage(), BattleDesk::Stage::RacingPractice);
    bool named = false;
    for (const std::string& line : log.lines()) named = named || line.find("broken.conf:1: unknown setting") != std::string::npos;
    EXPECT_TRUE(named) << "the log names the file and line";
}

TEST_F(BattleDeskTest, NobodyToRaceThePracticeOpponentIsOfferedAndTheBoxCancels) {
    LocalRelay relay(false, {"ann", "bob"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    DesktopHostOptions o = options(relay.settingsPath("ann"));
    // The offer comes after 0.4 s of searching, so the test does not sit through a player's normal
    // wait.
    o.battle.offerPracticeAfterMs = 400;
    DesktopHost host(ui, o, &ui);
    host.install();
    BattleListener listener;

    battleClientStartGameCenterActivity();
    ASSERT_TRUE(run(host, [&] { return !ui.questions.empty(); }, 5000));
    EXPECT_EQ(host.battle()->stage(), BattleDesk::Stage::Searching);
    // A no keeps the search going and the offer is made again after a while, hence the second
    // question below.
    ui.pending(false);  // wait some more
    ASSERT_TRUE(run(host, [&] { return ui.questions.size() == 2; }, 5000));
    EXPECT_EQ(listener.counts[41], 0);
    // A yes takes effect with the next frame.
    ui.pending(true);
    host.update(1.0 / 60);
    EXPECT_EQ(host.battle()->stage(), BattleDesk::Stage::RacingPractice);
    EXPECT_EQ(listener.counts[41], 1);
    // The name comes from ann's relay settings, where a player without such settings appears as
    // "player" in the practice race.
    EXPECT_EQ(NetBattleData::sharedNetBattleData()->me()->uid, "ann");
    netBattleTimeOver();

    // Next time the player gives up from the box.
    battleClientStartGameCenterActivity();
    ASSERT_TRUE(ui.boxUp);
    ASSERT_TRUE(run(host, [&] { return host.battle()->stage() == BattleDesk::Stage::Searching; }, 5000));
    ServiceView lobby(relay.serviceSettings());
    // Her ticket must have been seen at the relay first; otherwise the empty waiting list after
    // the cancel would prove nothing.
    ASSERT_TRUE(run(host, [&] { return lobby.waiting() == "ann"; }, 5000));
    ui.cancel();
    // The desk is idle as soon as the box cancels, without a frame in between; only the relay
    // needs time to hear of it.
    EXPECT_EQ(host.battle()->stage(), BattleDesk::Stage::Idle);
    // Her ticket goes with the cancel, so a player who comes along now
    // finds nobody waiting.
    EXPECT_TRUE(run(host, [&] { return lobby.waiting().empty(); }, 3000));
    TestPlayer bob(relay, "bob");
    bob.connectAndFind();
    ASSERT_TRUE(bob.waitFor(Kind::Connected, 5000));
    // A second of frames gives a wrong match the time to happen before it is ruled out. The one
    // match counted for ann is still the practice race from before.
    run(host, [] { return false; }, 1000);
    EXPECT_EQ(bob.count(Kind::Matched), 0);
    EXPECT_EQ(listener.counts[41], 1);
}

TEST_F(BattleDeskTest, ARaceThroughTheHostEntriesCountsBothSidesAndFilesOneReportEach) {
    LocalRelay relay(false, {"ann", "bob"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    DesktopHost host(ui, options(relay.settingsPath("ann")), &ui);
    host.install();
    BattleListener listener;
    LogCapture log;
    // Bob is a bare relay client without a host of his own, so the test can send and inspect
    // single messages on his side.
    TestPlayer bob(relay, "bob");

    battleClientStartGameCenterActivity();
    bob.connectAndFind();
    ASSERT_TRUE(run(host, [&] { return host.battle()->stage() == BattleDesk::Stage::RacingOnline; }, 10000));
    // Each side hears of the match on its own connection, so ann's race having started does not
    // mean that bob knows yet.
    ASSERT_TRUE(bob.waitFor(Kind::Matched, 5000));
    EXPECT_FALSE(ui.boxUp);
    EXPECT_EQ(listener.counts[41], 1);
    NetBattleData* data = NetBattleData::sharedNetBattleData();
    EXPECT_EQ(data->me()->uid, "ann");
    EXPECT_EQ(data->enemy()->uid, "bob");

    // Bob finds three things and sends a stool; ann's game counts them.
    for (const char* m : {FIND, FIND, STOOL, FIND}) bob.client->send(m);
    ASSERT_TRUE(run(host, [&] { return listener.counts[43] == 3 && listener.counts[48] == 1; }, 5000));
    EXPECT_EQ(data->enemy()->getScore(), 3);

    // Ann's finds go through the game's own helpers to bob.
    netBattleFindSomething();
    netBattleFindSomething();
    netBattleSentDaBian();
    // Waits until three messages have arrived, not just the first.
    ASSERT_TRUE(bob.waitFor(Kind::Received, 5000, 3));
    std::vector<std::string> got = bob.received();
    // Only the content counts here, not the order of arrival; sorted, FIND comes before STOOL
    // because "1" is before "5".
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{FIND, FIND, STOOL}));

    // The clock runs out: one report each, ann's also in her data folder,
    // and ann's host shows who won.
    netBattleTimeOver();
    // The result is shown at once from ann's own counts, 2 against 3, without waiting for the
    // relay.
    ASSERT_EQ(ui.results.size(), 1u);
    EXPECT_EQ(ui.results[0].opponent.name, "bob");
    EXPECT_EQ(ui.results[0].me.finds, 2);
    EXPECT_EQ(ui.results[0].opponent.finds, 3);
    EXPECT_TRUE(ui.results[0].opponent.won);
    EXPECT_FALSE(ui.results[0].me.won);
    // The report travels to the relay while frames run, so the log has to be waited for.
    ASSERT_TRUE(run(host, [&] { return log.contains("host battle: report handed to the relay's referee"); }, 10000));
    // Bob's find after ann's battle ended is not counted on ann's start menu.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    bob.client->send(FIND);
    // The late find must turn up in the log, which proves that it arrived; the unchanged count of
    // 3 then shows that it was held back and not merely late.
    ASSERT_TRUE(run(host, [&] { return log.contains("host battle: a message from bob after the battle ended; not handed on"); }, 5000));
    EXPECT_EQ(listener.counts[43], 3);
    bob.client->submitReport("{'data':[]}");
    EXPECT_TRUE(bob.waitFor(Kind::ReportStored, 10000));
    auto kept = reports();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["practice"], false);
    EXPECT_EQ(kept[0]["opponent"], "bob");
    // The text filed is the game's own score text, unchanged, so the two later checks also
    // describe what the referee receives.
    EXPECT_EQ(kept[0]["report"], data->getBattleScoreJsonData());
    EXPECT_NE(kept[0]["report"].get<std::string>().find("{'rk_uid':'ann','find_num':2,'time':0,'result':false}"),
              std::string::npos);
    EXPECT_NE(kept[0]["report"].get<std::string>().find("{'rk_uid':'bob','find_num':3,'time':0,'result':true}"),
              std::string::npos);
}

TEST_F(BattleDeskTest, AnOpponentWhoseGameIsKilledLeavesTheBattleToItsClock) {
    LocalRelay relay(false, {"ann", "bob"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    DesktopHost host(ui, options(relay.settingsPath("ann")), &ui);
    host.install();
    BattleListener listener;
    LogCapture log;

    // Bob plays in a game of his own, headless, which dies mid-battle.
    TempDir bobData;
    const std::string script = bobData.file("wait.txt");
    // The only order in the script lies far beyond the time limits of this test, so bob's game
    // does not quit by itself before it is killed.
    std::ofstream(script) << "at 3000 quit\n";
    const std::string settings = relay.settingsPath("bob");
    std::vector<std::string> args = {SHARPEYES_BINARY, "--headless", "--versus", "--content", SHARPEYES_CONTENT_DIR,
                                     "--data-dir", bobData.path(), "--script", script, "--relay-settings", settings};
    // posix_spawn wants an array of char pointers that ends in a null. The pointers lead into the
    // strings of args, so args must stay unchanged until the call is done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // File descriptor 2 is the standard error, where the game writes its log; it is kept to
    // explain a match that never came about.
    posix_spawn_file_actions_addopen(&quiet, 2, bobData.file("log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t bobGame = 0;
    ASSERT_EQ(posix_spawn(&bobGame, SHARPEYES_BINARY, &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);

    battleClientStartGameCenterActivity();
    const bool matched = run(host, [&] { return host.battle()->stage() == BattleDesk::Stage::RacingOnline; }, 20000);
    // Killed before the match is checked, so that a failing test leaves no game running either.
    // SIGKILL gives bob's game no chance to sign off, so his leaving has to be noticed from
    // outside; waitpid() clears up the dead process.
    kill(bobGame, SIGKILL);
    waitpid(bobGame, nullptr, 0);
    if (!matched) {
        std::ifstream in(bobData.file("log.txt"));
        FAIL() << "bob's game never matched; its log:\n" << std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(NetBattleData::sharedNetBattleData()->enemy()->uid, "bob");

    ASSERT_TRUE(run(host, [&] { return log.contains("host battle: the opponent bob left; the battle goes on to its clock"); },
                    15000));
    // Losing the opponent does not end the race; only the clock does, and ann's report is still
    // handed over and kept once.
    EXPECT_EQ(host.battle()->stage(), BattleDesk::Stage::RacingOnline);
    netBattleFindSomething();  // still sent, to nobody
    netBattleTimeOver();
    ASSERT_TRUE(run(host, [&] { return log.contains("host battle: report handed to the relay's referee"); }, 10000));
    EXPECT_EQ(reports().size(), 1u);
}

TEST(BattleDeskTextTest, TheGamesFontHasEveryCharacterOfTheHostsBoxesInEveryLanguage) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont((std::string(SHARPEYES_CONTENT_DIR) + "/fonts/cartoon.ttf").c_str(), 24);
    ASSERT_NE(font, nullptr);
    // The content root and the language belong to the whole test program, so both are changed for
    // this test and put back below.
    const std::string root = eng::FileUtils::getInstance().getContentRoot();
    eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
    LangFactory* texts = LangFactory::sharedLangFactory();
    for (const char* language : {LangFactory::ZH, LangFactory::EN}) {
        ASSERT_TRUE(texts->setLanguage(language));
        for (const char* key : {BattleDesk::SEARCHING_TEXT, BattleDesk::CANCEL_TEXT, BattleDesk::OFFER_TEXT,
                                BattleDesk::OFFER_YES, BattleDesk::OFFER_NO, battleresult::WON, battleresult::LOST,
                                battleresult::DRAW, battleresult::YOU, battleresult::TIME_LEFT, battleresult::OK,
                                battleresult::PRACTICE_OPPONENT}) {
            const std::string shown = hostText(key);
            EXPECT_FALSE(shown.empty()) << language << " " << key;
            // UTF-8 to code points; the line break is not drawn.
            const auto* p = reinterpret_cast<const unsigned char*>(shown.c_str());
            while (*p) {
                std::uint32_t c = *p;
                // The lead byte tells how many bytes follow, and the mask on the next line keeps
                // its payload bits. E4 B8 AD, for example: E4 has 2 more bytes and gives 4, then
                // (4 << 6) | 38 = 138 and (138 << 6) | 2D = 4E2D, all in hex.
                int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
                c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
                ++p;
                // Testing *p as well stops at the closing zero, so a character cut short at the
                // end of the text cannot lead the loop past it.
                for (int i = 0; i < extra && *p; ++i, ++p) c = (c << 6) | (*p & 0x3F);
                if (c != '\n') {
                    // The 32 variant takes a full code point, so characters beyond U+FFFF are
                    // looked up correctly as well.
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << shown << ": U+" << std::hex << c;
                }
            }
        }
    }
    texts->setLanguage(LangFactory::ZH);
    // The root goes back before reload(), so the texts are read again from the folder the other
    // tests use.
    eng::FileUtils::getInstance().setContentRoot(root);
    texts->reload();
    TTF_CloseFont(font);
    TTF_Quit();
}
