/*
 * Runs a battle as a state machine over stage_: a search goes through Connecting and Searching to
 * a race against a matched or a practice opponent. update() has to run every frame, because it
 * takes the relay client's queued events, checks the deadlines and moves the practice opponent.
 * handle() turns those events into stage changes and calls into the game. Matches, cancels,
 * answers and timeouts can cross each other, so each step looks at stage_ before it acts.
 */
#include "desktop/BattleDesk.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "services/host/HostEntries.h"
#include "desktop/BattleResult.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostTexts.h"
#include "engine/base/Log.h"
#include "engine/base/WritableFile.h"

namespace {

// The id the game gets for the player when there is no relay name.
constexpr const char* LOCAL_PLAYER = "player";

std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace

// Held by the desk and by each client's log callback, so the queue lives as long as the last of
// them. The mutex guards lines, which a client's thread may append to while update() takes them
// out.
struct BattleDesk::PendingLog {
    std::mutex mutex;
    std::vector<std::string> lines;
};

BattleDesk::BattleDesk(HostUi& hostUi, BattleUi& battleUi, BattleDeskOptions options)
    : hostUi_(hostUi), battleUi_(battleUi), options_(std::move(options)), pendingLog_(std::make_shared<PendingLog>()) {
    std::string error;
    if (auto settings = battle::readRelaySettings(options_.settingsPath, error)) {
        relay_ = *settings;
    } else {
        // The problem is only remembered here. startGameCenterActivity() then goes to practice
        // without trying a relay, even when servers were given in the options.
        settingsProblem_ = error;
    }
    // A list from the options replaces the settings' list as a whole; the two are not merged.
    if (!options_.relayServers.empty()) relay_.servers = options_.relayServers;
    // A relay open to anyone (a developer's own) takes players without
    // keys; such a player needs a name all the same.
    if (relay_.player.empty()) relay_.player = "guest-" + battle::randomId().substr(0, 12);
}

BattleDesk::~BattleDesk() = default;

void BattleDesk::retireClient() {
    if (client_) {
        // Told to stop now, joined once its worker has (a connect under
        // way can take a moment): see reapRetiredClients().
        client_->stop();
        retired_.push_back(std::move(client_));
    }
    // With client_ empty and this flag down, the next search builds a new client.
    connected_ = false;
}

void BattleDesk::reapRetiredClients() {
    // Only clients whose worker has finished are destroyed, so the frame loop does not wait for
    // one that is still connecting.
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                  [](const std::unique_ptr<battle::BattleClient>& c) { return c->finished(); }),
                   retired_.end());
}

std::int64_t BattleDesk::steadyMs() const {
    using namespace std::chrono;
    // A monotonic clock, so setting the system time neither shortens nor stretches the search
    // deadlines. The values mean something only when compared with each other.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void BattleDesk::startGameCenterActivity() {
    // A repeated call leaves the running search, its box and its deadlines untouched.
    if (stage_ == Stage::Connecting || stage_ == Stage::Searching) {
        eng::log("host battle: already looking for an opponent");
        return;
    }
    if (stage_ == Stage::RacingOnline || stage_ == Stage::RacingPractice) {
        // A new search means the game has left the last battle behind.
        eng::log("host battle: the last battle is over");
        practice_.reset();
    }
    battleUi_.showSearching(hostText(SEARCHING_TEXT), hostText(CANCEL_TEXT),
                            [this] { cancelSearch("the player cancelled"); });
    if (!settingsProblem_.empty()) {
        // Answered on the next frame like every match, never inside the
        // game's own call.
        eng::log("host battle: relay settings not usable (%s)", settingsProblem_.c_str());
        // Connecting marks the search as still wanted. If the player cancels before the next frame
        // the stage is Idle, and update() drops the flag without starting a race.
        stage_ = Stage::Connecting;
        practiceOnNextFrame_ = true;
        return;
    }
    connectAndSearch();
}

void BattleDesk::connectAndSearch() {
    // Both deadlines count from the start of the search, not from the connection. With the
    // defaults, a relay that answers after 1500 ms leaves 18500 ms of searching before practice is
    // offered.
    stageSinceMs_ = steadyMs();
    nextOfferMs_ = stageSinceMs_ + options_.offerPracticeAfterMs;
    // The client outlives a cancelled search or a finished online race, so a later search can use
    // its open connection and skip Connecting.
    if (client_ && connected_) {
        stage_ = Stage::Searching;
        client_->findOpponent();
        eng::log("host battle: looking for an opponent");
        return;
    }
    battle::BattleClient::Options options;
    options.relay = relay_;
    options.connectTimeoutMs = options_.relayAnswerMs;
    // The client's threads must not write to the game's log: its lines are
    // passed on from update(), on the frame loop.
    options.log = [pending = pendingLog_](const std::string& line) {
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->lines.push_back(line);
    };
    client_ = std::make_unique<battle::BattleClient>(options);
    connected_ = false;
    stage_ = Stage::Connecting;
    std::string servers;
    for (const std::string& url : relay_.servers) servers += (servers.empty() ? "" : ",") + url;
    eng::log("host battle: connecting to the relay at %s as %s%s", servers.c_str(), relay_.player.c_str(),
             relay_.hasCredentials() ? "" : " (no key)");
    client_->connect();
    // Asked for without waiting for the connection; the Connected event only moves the stage on
    // and does not ask again.
    client_->findOpponent();
}

void BattleDesk::cancelSearch(const char* why) {
    // A cancel that comes after a race has begun must not end it.
    if (stage_ != Stage::Connecting && stage_ != Stage::Searching) return;
    eng::log("host battle: search ended, %s", why);
    // Only the search is withdrawn. The client is kept, and its connection can serve the next
    // search.
    if (client_) client_->cancelSearch();
    stage_ = Stage::Idle;
    offerOpen_ = false;
}

void BattleDesk::offerPractice() {
    // Keeps update() from asking again on each frame while the question is open.
    offerOpen_ = true;
    eng::log("host battle: nobody found yet, practice offered");
    // One box at a time: the question takes the searching box's place (the
    // search goes on behind it) and gives it back if the player waits on.
    battleUi_.closeSearching();
    hostUi_.confirm(hostText(OFFER_TEXT), hostText(OFFER_YES), hostText(OFFER_NO), SafeAnswer::Yes, [this](bool yes) {
        offerOpen_ = false;
        if (stage_ != Stage::Searching && stage_ != Stage::Connecting) return;  // matched meanwhile
        if (yes) {
            // Withdrawn first, so the relay is no longer asked for an opponent while the practice
            // race runs.
            if (client_) client_->cancelSearch();
            startPractice("the player chose to practise");
        } else {
            // Counted from the answer, not from the question: with the default 20 s, a question
            // answered 25 s into the search comes back at 45 s.
            nextOfferMs_ = steadyMs() + options_.offerPracticeAfterMs;
            battleUi_.showSearching(hostText(SEARCHING_TEXT), hostText(CANCEL_TEXT),
                                    [this] { cancelSearch("the player cancelled"); });
        }
    });
}

void BattleDesk::startPractice(const char* why) {
    battleUi_.closeSearching();
    // A fixed seed moves on by one per race, so 100 gives 100, 101, 102: the races differ, yet a
    // rerun repeats them. Zero means a random seed.
    const std::uint32_t seed = options_.practiceSeed ? options_.practiceSeed + practiceRuns_
                                                     : std::random_device{}();
    ++practiceRuns_;
    practice_ = std::make_unique<battle::PracticeOpponent>(options_.practice, seed);
    practiceSeconds_ = 0;
    stage_ = Stage::RacingPractice;
    battleId_ = "practice";
    opponent_ = std::string("practice-") + battle::difficultyName(options_.practice);
    eng::log("host battle: practice opponent (%s), because %s", battle::difficultyName(options_.practice), why);
    // The game is told last, so a message it sends from inside this call already finds the stage
    // and the opponent in place.
    announceMatch(relay_.hasCredentials() ? relay_.player : LOCAL_PLAYER, opponent_);
}

void BattleDesk::announceMatch(const std::string& me, const std::string& opponent) {
    // The game keeps only the ids; the desktop has no avatar pictures.
    Java_com_tavor_org_KIVU_initMyAndEnemyInfo(me.c_str());
    Java_com_tavor_org_KIVU_setMyAndEnemyInfo("", opponent.c_str(), "");
    // Comes after both ids have been handed over.
    Java_com_tavor_org_KIVU_onNetBattleInitCompleted();
}

void BattleDesk::sendMessage(const std::string& message) {
    if (stage_ == Stage::RacingPractice && practice_) {
        // Stamped with the race clock in milliseconds, the same scale advance() gets: 12.5 s is
        // 12500. The clock moves only in update(), so messages sent between two updates share one
        // time.
        practice_->receive(message, static_cast<std::int64_t>(practiceSeconds_ * 1000));
    } else if (stage_ == Stage::RacingOnline && client_) {
        client_->send(message);
    } else {
        eng::log("host battle: no battle to send \"%s\" to", message.c_str());
    }
}

void BattleDesk::submitBattleScore(const std::string& report) {
    // Has to come before the stage changes below, because the kept line records whether this was a
    // practice race.
    keepReport(report);
    // A report that cannot be read shows no result box, but it is still kept and, after an online
    // race, submitted.
    if (std::optional<BattleResult> result = readBattleReport(report)) {
        if (stage_ == Stage::RacingPractice) result->opponent.name = hostText(battleresult::PRACTICE_OPPONENT);
        battleUi_.showResult(*result);
    }
    if (stage_ == Stage::RacingOnline && client_) {
        client_->submitReport(report);
        // The game has left the battle: what the opponent still sends is
        // not handed to it (the start menu would count it).
        stage_ = Stage::Idle;
        // Starts the count afresh, so the first late message of each online battle is logged and
        // the rest are not.
        lateMessages_ = 0;
    } else if (stage_ == Stage::RacingPractice) {
        eng::log("host battle: practice race over");
    } else {
        eng::log("host battle: a report with no battle; kept in the data folder only");
    }
    // After a practice race the stage stays RacingPractice until the next search. With the
    // opponent gone, updatePractice() does nothing and sendMessage() finds no battle.
    practice_.reset();
}

void BattleDesk::keepReport(const std::string& report) {
    // The battle and opponent are those of the last match announced, and stay so after it ends;
    // both are empty before the first.
    nlohmann::json line = {{"time", utcNow()},
                           {"battle", battleId_},
                           {"opponent", opponent_},
                           {"practice", stage_ == Stage::RacingPractice},
                           {"report", report}};
    // Ids come from the relay as UTF-8; anything else is replaced, not thrown.
    const std::string bytes = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // Never through a symbolic link in the report's place.
    eng::WritableFile out = eng::openWritableFile(options_.reportsPath, eng::WriteMode::Append);
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size() &&
                         std::fflush(out.get()) == 0;
    // A failure here does not stop submitBattleScore(), which still shows the result and submits
    // the report.
    if (!written) eng::log("host battle: could not keep the report in %s", options_.reportsPath.c_str());
}

void BattleDesk::update(double frameSeconds) {
    reapRetiredClients();
    if (client_) {
        // Events come before the deadlines below, so a Connected waiting in the queue moves the
        // stage to Searching before the relay timeout is checked. A client that handle() retires
        // here is not destroyed until a later update() reaps it.
        for (const battle::BattleEvent& event : client_->takeEvents()) handle(event);
    }
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(pendingLog_->mutex);
        // Swapped out under the lock and written after it, so a client's thread never waits for
        // the game's log.
        lines.swap(pendingLog_->lines);
    }
    for (const std::string& line : lines) eng::log("host %s", line.c_str());
    const std::int64_t now = steadyMs();
    if (practiceOnNextFrame_) {
        practiceOnNextFrame_ = false;
        if (stage_ == Stage::Connecting) startPractice("the relay settings are not usable");
    }
    // At exactly 2000 ms, the default, it still waits; at 2001 ms it gives up. Events are taken
    // only from client_, so once retired this client can no longer bring a late match into the
    // practice race.
    if (stage_ == Stage::Connecting && client_ && now - stageSinceMs_ > options_.relayAnswerMs) {
        client_->cancelSearch();
        retireClient();
        startPractice("no relay answered in time");
    }
    if (stage_ == Stage::Searching && !offerOpen_ && now >= nextOfferMs_) offerPractice();
    // A practice race started earlier in this same call already gets this frame's time.
    if (stage_ == Stage::RacingPractice) updatePractice(frameSeconds);
}

void BattleDesk::handle(const battle::BattleEvent& event) {
    using Kind = battle::BattleEvent::Kind;
    switch (event.kind) {
    case Kind::Connected:
        // Noted even when the search was cancelled meanwhile: the stage stays Idle, but the next
        // search can use the connection.
        connected_ = true;
        if (stage_ == Stage::Connecting) {
            stage_ = Stage::Searching;
            eng::log("host battle: connected, looking for an opponent");
        }
        break;
    case Kind::RelayUnavailable:
        eng::log("host battle: %s", event.text.c_str());
        retireClient();
        // In any other stage only the client goes; a practice race already running is not
        // restarted.
        if (stage_ == Stage::Connecting || stage_ == Stage::Searching) startPractice("no relay answered");
        break;
    case Kind::Matched:
        if (stage_ != Stage::Searching && stage_ != Stage::Connecting) {
            // Cancelled as the match came in: the opponent will find us silent.
            eng::log("host battle: a match came after the search ended");
            break;
        }
        battleUi_.closeSearching();
        // Set before the game hears of the match, because messages are passed in either direction
        // only in this stage.
        stage_ = Stage::RacingOnline;
        battleId_ = event.match.battleId;
        opponent_ = event.match.opponent;
        eng::log("host battle: matched with %s in %lld ms", opponent_.c_str(), static_cast<long long>(event.matchMs));
        announceMatch(event.match.me, event.match.opponent);
        break;
    case Kind::Received:
        if (stage_ == Stage::RacingOnline) {
            Java_com_tavor_org_KIVU_onNetBattleMessageReceived(battle::leadingCode(event.text).c_str());
        } else if (lateMessages_++ == 0) {
            eng::log("host battle: a message from %s after the battle ended; not handed on", opponent_.c_str());
        }
        break;
    case Kind::Dropped: break;  // the client's own summary line is in the log already
    case Kind::OpponentLeft:
        eng::log("host battle: the opponent %s left; the battle goes on to its clock", opponent_.c_str());
        break;
    case Kind::ReportStored: eng::log("host battle: report handed to the relay's referee"); break;
    case Kind::ReportFailed:
        eng::log("host battle: report not handed to the relay (%s); kept in the data folder", event.text.c_str());
        break;
    // connected_ stays true, since the client itself tries to get back; only RelayUnavailable
    // makes the desk give it up.
    case Kind::Disconnected: eng::log("host battle: lost the relay, reconnecting"); break;
    case Kind::Reconnected: eng::log("host battle: back on the relay"); break;
    }
}

void BattleDesk::updatePractice(double frameSeconds) {
    if (!practice_) return;
    // Adds up game time, unlike the search deadlines, which use the steady clock. The total is
    // kept in seconds and converted whole: cutting each 1/60 s frame down to 16 ms would reach
    // only 960 ms after 60 frames.
    practiceSeconds_ += frameSeconds;
    for (const std::string& message : practice_->advance(static_cast<std::int64_t>(practiceSeconds_ * 1000))) {
        Java_com_tavor_org_KIVU_onNetBattleMessageReceived(battle::leadingCode(message).c_str());
    }
}
