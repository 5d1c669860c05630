// battleload: many simulated players race each other through a battle relay
// (the practice opponent's play, no drawing) and the figures are printed:
// matches made, match-making and message latency, messages lost and
// duplicated, reports filed. Optionally one relay node is killed mid-run.
//
//   battleload --players DIR --clients N [--seconds S] [--ramp S] [--relay URLS]
//              [--kill-node PID --kill-after S] [--difficulty easy|normal|hard]
//              [--drivers N] [--loops N]
//
// The clients share threads: N drivers run their steps (pollOnce) and N
// event loops serve their connections (0 loops: a reading thread per
// connection, as in the game), so thousands fit in a few dozen threads.
//
// DIR holds the players' settings files (scripts/relay --load-players N).

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <event2/event.h>
#include <event2/thread.h>
#include <nats/adapters/libevent.h>
#include <nats/nats.h>

#include "desktop/battle/BattleClient.h"
#include "desktop/battle/PracticeOpponent.h"

using namespace battle;

namespace {

// Holds the command line's values. The defaults give two clients a thirty second race, and
// parseArgs refuses a set without a players directory or with an odd number of clients.
struct Args {
    std::string playersDir;
    int clients = 2;
    double seconds = 30;
    double ramp = 5;
    // Left empty, each player keeps the servers named in its own settings file.
    std::string relay;
    // 0 means no node is killed. It must not reach kill(), where pid 0 signals this program's
    // whole process group.
    int killPid = 0;
    double killAfter = 0;
    Difficulty difficulty = Difficulty::Normal;
    double patience = 60;  // a client that finds nobody this long gives up
    int drivers = 8;
    int loops = 4;
};

// The steady clock does not jump when the system time is set, so deadlines and race times are
// computed from it. Its values mean nothing outside this process.
std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Picks the value at the nearest rank and does not interpolate. The vector is taken by value
// because it is sorted here. With ten values, p 90 gives 0.9 * 9 + 0.5 = 8.6, so index 8, the
// ninth smallest; p 100 gives 9.5, so index 9, the maximum. An empty list yields 0.
double percentile(std::vector<std::int64_t> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t index = static_cast<std::size_t>(p / 100.0 * (values.size() - 1) + 0.5);
    return static_cast<double>(values[std::min(index, values.size() - 1)]);
}

// Reads the kernel's own count for this process, so threads started inside the libraries are
// included. Where /proc is absent, or the line is not found, the result is 0.
int threadCount() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    int n = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "Threads: %d", &n) == 1) break;
    }
    std::fclose(f);
    return n;
}

// Event loops that serve the clients' connections, one thread each.
class EventLoops {
public:
    explicit EventLoops(int count) {
        if (count == 0) return;
        // Has to come before the first event_base_new: it turns on libevent's locking, and a base
        // created earlier would lack the locks needed when other threads add events to it.
        natsLibevent_Init();
        for (int i = 0; i < count; ++i) {
            event_base* base = event_base_new();
            bases_.push_back(base);
            RelayEventLoop hooks;
            hooks.loop = base;
            hooks.attach = natsLibevent_Attach;
            hooks.read = natsLibevent_Read;
            hooks.write = natsLibevent_Write;
            hooks.detach = natsLibevent_Detach;
            hooks_.push_back(hooks);
            // A base without events would make event_base_loop return at once, and no connection
            // is attached yet; the flag keeps the thread waiting. The base pointer is captured by
            // value because the loop variable ends with each iteration.
            threads_.emplace_back([base] { event_base_loop(base, EVLOOP_NO_EXIT_ON_EMPTY); });
        }
    }
    // Each loop is told to break before its thread is joined, otherwise join would wait forever,
    // and a base is freed only once no thread runs it. The clients attached to these bases must be
    // gone by then.
    ~EventLoops() {
        for (event_base* base : bases_) event_base_loopbreak(base);
        for (auto& t : threads_) t.join();
        for (event_base* base : bases_) event_base_free(base);
    }
    // The loop for the i-th client, or none.
    const RelayEventLoop* forClient(std::size_t i) const { return hooks_.empty() ? nullptr : &hooks_[i % hooks_.size()]; }

private:
    std::vector<event_base*> bases_;
    // Filled in the constructor and not changed afterwards, so the pointers handed out by
    // forClient stay valid as long as this object lives.
    std::vector<RelayEventLoop> hooks_;
    std::vector<std::thread> threads_;
};

// Threads that run the clients' steps, each for a share of them.
class Drivers {
public:
    // Deals the clients out in strides: with 8 drivers, driver 0 gets clients 0, 8, 16 and driver
    // 1 gets 1, 9, 17. No client is in two shares, so its pollOnce is not run by two drivers at
    // once. The pointers are not owned and must outlive the threads.
    Drivers(int count, const std::vector<BattleClient*>& clients) {
        for (int d = 0; d < count; ++d) {
            std::vector<BattleClient*> share;
            for (std::size_t i = static_cast<std::size_t>(d); i < clients.size(); i += static_cast<std::size_t>(count)) {
                share.push_back(clients[i]);
            }
            threads_.emplace_back([this, share] { drive(share); });
        }
    }
    ~Drivers() {
        stopping_ = true;
        for (auto& t : threads_) t.join();
    }

private:
    // Runs a client's step when its due time has come or its wakeup counter has moved since the
    // last step. The others cost just a comparison, which lets one thread look after many clients.
    void drive(const std::vector<BattleClient*>& share) {
        // Zero lies in the past, so the first pass steps each client once and learns its real due
        // time from pollOnce.
        std::vector<std::int64_t> due(share.size(), 0);
        std::vector<std::uint64_t> seen(share.size(), ~0ULL);
        while (!stopping_) {
            const std::int64_t now = steadyMs();
            for (std::size_t i = 0; i < share.size(); ++i) {
                const std::uint64_t w = share[i]->wakeups();
                if (now < due[i] && w == seen[i]) continue;
                // The counter stored is the one read before the step. A wakeup that arrives while
                // pollOnce runs therefore still differs from it on the next pass and triggers
                // another step.
                seen[i] = w;
                due[i] = share[i]->pollOnce();
            }
            // Limits how late a wakeup is noticed to about 2 ms plus the length of a pass, without
            // keeping a core busy.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

// One simulated player.
struct Sim {
    // The usual path is Connecting, Searching, Racing, Reporting, Done. The main loop makes these
    // moves, partly from the client's events and partly from its own clock. Done and Failed both
    // count as finished when it decides whether to stop.
    enum class State { Connecting, Searching, Racing, Reporting, Done, Failed } state = State::Connecting;
    std::unique_ptr<BattleClient> client;
    std::unique_ptr<PracticeOpponent> hands;
    MatchInfo match;
    std::int64_t startAt = 0;   // when it connects (ramp)
    // Also serves as the mark that the client has been told to connect: while it is 0 the connect
    // step is still to come.
    std::int64_t searchSince = 0;
    std::int64_t raceStart = 0;
    // Counted from the messages received, so it is this side's view of the other player's score.
    int opponentScore = 0;
    // The number given to the last message sent. Numbers start at 1 and have no gaps, which the
    // final tally of lost messages relies on.
    int sent = 0;
    bool left = false;
    bool reportStored = false;
};

// What one side sent and the other received, per direction of a battle.
struct Ledger {
    std::mutex mutex;
    std::map<std::string, int> sent;                  // battle + sender -> messages
    std::map<std::string, std::set<int>> received;    // battle + sender -> numbers received
    std::uint64_t duplicates = 0;
};

// Returns false after printing the reason, and main then exits with 2. An option missing its value
// ends the program at once with the same code, from inside the lambda. Numbers go through atoi and
// atof, so text that is not a number reads as 0.
bool parseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the outer loop's index along, so that the value is not taken for an option on the
        // next round.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "battleload: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--players") args.playersDir = next();
        else if (a == "--clients") args.clients = std::atoi(next().c_str());
        else if (a == "--seconds") args.seconds = std::atof(next().c_str());
        else if (a == "--ramp") args.ramp = std::atof(next().c_str());
        else if (a == "--relay") args.relay = next();
        else if (a == "--kill-node") args.killPid = std::atoi(next().c_str());
        else if (a == "--kill-after") args.killAfter = std::atof(next().c_str());
        else if (a == "--patience") args.patience = std::atof(next().c_str());
        else if (a == "--drivers") args.drivers = std::max(1, std::atoi(next().c_str()));
        else if (a == "--loops") args.loops = std::max(0, std::atoi(next().c_str()));
        else if (a == "--difficulty") {
            auto d = parseDifficulty(next());
            if (!d) {
                std::fprintf(stderr, "battleload: --difficulty takes easy, normal or hard\n");
                return false;
            }
            args.difficulty = *d;
        } else {
            std::fprintf(stderr, "battleload: unknown option %s\n", a.c_str());
            return false;
        }
    }
    // The count must be even because players race in pairs; with an odd number one client would be
    // left without an opponent.
    if (args.playersDir.empty() || args.clients < 2 || args.clients % 2) {
        std::fprintf(stderr, "usage: battleload --players DIR --clients N(even) [--seconds S] [--ramp S] [--relay URLS]\n"
                             "                  [--kill-node PID --kill-after S] [--difficulty easy|normal|hard]\n"
                             "                  [--drivers N] [--loops N]\n");
        return false;
    }
    return true;
}

}  // namespace

// Exits with 0 when the run met all its conditions, 1 when it did not, and 2 when it could not be
// set up.
int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) return 2;

    std::vector<std::string> settingsFiles;
    std::error_code ec;
    // With the error code overload an unreadable directory yields no entries instead of throwing,
    // so it ends in the message below about too few players.
    for (const auto& entry : std::filesystem::directory_iterator(args.playersDir, ec)) {
        if (entry.path().extension() == ".conf") settingsFiles.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting gives client i the same player on each run over the
    // same files.
    std::sort(settingsFiles.begin(), settingsFiles.end());
    if (static_cast<int>(settingsFiles.size()) < args.clients) {
        std::fprintf(stderr, "battleload: %d clients need as many players, %s has %zu\n", args.clients,
                     args.playersDir.c_str(), settingsFiles.size());
        return 2;
    }

    std::mutex logMutex;
    std::atomic<int> leftLines{0}, lateMatches{0};
    // Recognises events by the wording of the client's log lines, so a change to those texts
    // changes the counts printed at the end. The counters are atomic and stderr is locked so that
    // several threads may log at once.
    auto log = [&](const std::string& line) {
        // Only what matters for the run, not every player's chatter.
        if (line.find("left the battle") != std::string::npos) ++leftLines;
        if (line.find("came after the search ended") != std::string::npos) ++lateMatches;
        if (line.find("dropped") != std::string::npos || line.find("not handed over") != std::string::npos) {
            std::lock_guard<std::mutex> lock(logMutex);
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    };

    // Thousands of connections in one process: their callbacks share a pool
    // of threads instead of one each, and the pool is large enough that the
    // relay's answers do not queue behind each other.
    nats_Open(-1);
    nats_SetMessageDeliveryPoolSize(32);
    // Taken before the event loops, drivers and clients exist, so the printed peak can be set
    // against it to see what they cost.
    const int threadsBefore = threadCount();
    // Declared before the clients so that it is destroyed after them, also on the early returns
    // below; their connections are served by these loops.
    EventLoops loops(args.loops);

    std::vector<Sim> sims(static_cast<std::size_t>(args.clients));
    const std::int64_t t0 = steadyMs();
    for (int i = 0; i < args.clients; ++i) {
        std::string error;
        auto settings = readRelaySettings(settingsFiles[static_cast<std::size_t>(i)], error);
        if (!settings || !settings->hasCredentials()) {
            std::fprintf(stderr, "battleload: %s: %s\n", settingsFiles[static_cast<std::size_t>(i)].c_str(),
                         error.empty() ? "no credentials" : error.c_str());
            return 2;
        }
        if (!args.relay.empty()) settings->servers = splitServerList(args.relay);
        BattleClient::Options options;
        options.relay = *settings;
        options.log = log;
        // The clients are stepped by the Drivers below through pollOnce.
        options.ownWorker = false;
        options.eventLoop = loops.forClient(static_cast<std::size_t>(i));
        sims[static_cast<std::size_t>(i)].client = std::make_unique<BattleClient>(options);
        // Spreads the starts evenly over the ramp: with a ramp of 5 s and 10 clients, client 3
        // starts 5 * 1000 * 3 / 10 = 1500 ms after t0.
        sims[static_cast<std::size_t>(i)].startAt = t0 + static_cast<std::int64_t>(args.ramp * 1000.0 * i / args.clients);
    }

    std::vector<BattleClient*> clients;
    for (Sim& sim : sims) clients.push_back(sim.client.get());
    auto drivers = std::make_unique<Drivers>(args.drivers, clients);
    int peakThreads = 0;

    Ledger ledger;
    std::vector<std::int64_t> matchLatencies, messageLatencies;
    int matches = 0, reportsStored = 0, reportsFailed = 0, unavailable = 0, reconnects = 0;
    // Starts out true when no node is to be killed, which switches the check in the loop off.
    bool killed = args.killPid == 0;
    const std::int64_t raceMs = static_cast<std::int64_t>(args.seconds * 1000);
    // The longest the main loop may run, even if some client never finishes: ramp, patience and
    // race time plus 40 s. The defaults give 5 + 60 + 30 + 40 = 135 s.
    const std::int64_t hardStop = t0 + static_cast<std::int64_t>((args.ramp + args.patience + args.seconds + 40) * 1000);
    std::uint32_t seed = 1;

    for (;;) {
        const std::int64_t now = steadyMs();
        peakThreads = std::max(peakThreads, threadCount());
        if (!killed && now - t0 >= static_cast<std::int64_t>(args.killAfter * 1000)) {
            // Set before the attempt, so a kill that fails is reported once and not tried again on
            // each pass.
            killed = true;
            if (kill(args.killPid, SIGKILL) == 0) {
                std::fprintf(stderr, "battleload: killed relay node %d at %.1f s\n", args.killPid, (now - t0) / 1000.0);
            } else {
                std::perror("battleload: kill");
            }
        }
        bool allDone = true;
        for (Sim& sim : sims) {
            if (sim.state == Sim::State::Connecting && sim.startAt <= now && !sim.searchSince) {
                sim.client->connect();
                sim.client->findOpponent();
                sim.searchSince = now;
            }
            for (BattleEvent& e : sim.client->takeEvents()) {
                switch (e.kind) {
                case BattleEvent::Kind::RelayUnavailable:
                    ++unavailable;
                    std::fprintf(stderr, "battleload: %s: %s\n", sim.client->player().c_str(), e.text.c_str());
                    sim.state = Sim::State::Failed;
                    break;
                case BattleEvent::Kind::Connected: sim.state = Sim::State::Searching; break;
                case BattleEvent::Kind::Matched:
                    ++matches;
                    matchLatencies.push_back(e.matchMs);
                    sim.match = e.match;
                    // Each matched player gets its own seed, 1, 2, 3 and so on in the order the
                    // matches are seen, so the two sides of a battle do not start from the same
                    // one.
                    sim.hands = std::make_unique<PracticeOpponent>(args.difficulty, seed++);
                    // Race times are counted from the pass in which this side saw its match, so
                    // the two sides of a battle may start slightly apart.
                    sim.raceStart = now;
                    sim.state = Sim::State::Racing;
                    break;
                case BattleEvent::Kind::Received: {
                    // A difference of two wall clock readings. It is meaningful as long as both
                    // sides share a clock, as two clients in this process do; setting the system
                    // time during the run would distort it.
                    messageLatencies.push_back(e.receivedWallMs - e.sentWallMs);
                    const std::string code = leadingCode(e.text);
                    if (code == "11") ++sim.opponentScore;
                    // The score is held at zero, so a "22" that comes before the first "11" has no
                    // effect.
                    if (code == "22" && sim.opponentScore > 0) --sim.opponentScore;
                    if (sim.hands) sim.hands->receive(e.text, now - sim.raceStart);
                    // Reads the number the sender put after the last comma: "11,3,5" gives 5.
                    int number = std::atoi(e.text.substr(e.text.rfind(',') + 1).c_str());
                    std::lock_guard<std::mutex> lock(ledger.mutex);
                    auto& seen = ledger.received[sim.match.battleId + "/" + sim.match.opponent];
                    // The set refuses a number it already holds, which is how a second delivery
                    // shows up.
                    if (!seen.insert(number).second) ++ledger.duplicates;
                    break;
                }
                case BattleEvent::Kind::OpponentLeft: sim.left = true; break;
                case BattleEvent::Kind::ReportStored:
                    ++reportsStored;
                    sim.reportStored = true;
                    sim.state = Sim::State::Done;
                    break;
                case BattleEvent::Kind::ReportFailed:
                    ++reportsFailed;
                    sim.state = Sim::State::Done;
                    break;
                case BattleEvent::Kind::Reconnected: ++reconnects; break;
                case BattleEvent::Kind::Dropped:
                case BattleEvent::Kind::Disconnected: break;
                }
            }
            // Time spent connecting counts towards the patience, since searchSince is set when
            // connect is called.
            if (sim.state == Sim::State::Searching && now - sim.searchSince > args.patience * 1000) {
                sim.client->cancelSearch();
                sim.state = Sim::State::Failed;
                std::fprintf(stderr, "battleload: %s found nobody\n", sim.client->player().c_str());
            }
            if (sim.state == Sim::State::Racing) {
                for (const std::string& message : sim.hands->advance(now - sim.raceStart)) {
                    // Each message is numbered in its last field, so the
                    // receiving side can tell a lost one from a doubled one.
                    std::string numbered = message.substr(0, message.rfind(',') + 1) + std::to_string(++sim.sent);
                    sim.client->send(numbered);
                }
                // Three ways for a race to end on this side: its own play is finished, the
                // opponent has enough finds, or the time given by --seconds is up.
                const bool over = sim.hands->finished() || sim.opponentScore >= PracticeOpponent::FINDS_TO_WIN ||
                                  now - sim.raceStart >= raceMs;
                if (over) {
                    {
                        std::lock_guard<std::mutex> lock(ledger.mutex);
                        // Recorded once, when this side stops sending, so the count is final. A
                        // battle side that never gets here has no entry and is left out of the
                        // sent and lost figures.
                        ledger.sent[sim.match.battleId + "/" + sim.match.me] = sim.sent;
                    }
                    char report[256];
                    // Own score first, then the opponent's as counted here. The state then stays
                    // at Reporting until the client announces that the report was stored or
                    // failed.
                    std::snprintf(report, sizeof report, "{'data':[{'rk_uid':'%s','find_num':%d},{'rk_uid':'%s','find_num':%d}]}",
                                  sim.match.me.c_str(), sim.hands->score(), sim.match.opponent.c_str(), sim.opponentScore);
                    sim.client->submitReport(report);
                    sim.state = Sim::State::Reporting;
                }
            }
            if (sim.state != Sim::State::Done && sim.state != Sim::State::Failed) allDone = false;
        }
        // A moment for the last acknowledgements of every battle.
        if (allDone || now > hardStop) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Late messages still in flight are counted before the tally.
    const std::int64_t settle = steadyMs() + 3000;
    // Goes on for the full 3 s. Received messages are entered as in the main loop, but scores and
    // states stay as they are, and other kinds of event are taken and discarded.
    while (steadyMs() < settle) {
        for (Sim& sim : sims) {
            for (BattleEvent& e : sim.client->takeEvents()) {
                if (e.kind != BattleEvent::Kind::Received) continue;
                messageLatencies.push_back(e.receivedWallMs - e.sentWallMs);
                int number = std::atoi(e.text.substr(e.text.rfind(',') + 1).c_str());
                std::lock_guard<std::mutex> lock(ledger.mutex);
                if (!ledger.received[sim.match.battleId + "/" + sim.match.opponent].insert(number).second) ++ledger.duplicates;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    long sent = 0, received = 0, lost = 0;
    // Walks the senders' side, so a direction in which nothing arrived gets an empty set and
    // counts as lost in full. With 5 sent and 1, 2, 4, 5 received, the received total grows by 4
    // and the lost total by 1. Repeats do not raise the received figure, since the sets hold
    // distinct numbers.
    for (const auto& [key, count] : ledger.sent) {
        sent += count;
        const auto& got = ledger.received[key];
        received += static_cast<long>(got.size());
        for (int n = 1; n <= count; ++n) {
            if (!got.count(n)) ++lost;
        }
    }
    std::uint64_t resent = 0, dropped = 0;
    for (Sim& sim : sims) {
        resent += sim.client->resentCount();
        dropped += sim.client->droppedCount();
    }
    // Each battle raises matches twice, once for each side.
    const int battles = matches / 2;
    std::printf("clients %d, battles %d (matched players %d), relay unavailable %d\n", args.clients, battles, matches, unavailable);
    std::printf("match-making ms: p50 %.0f, p90 %.0f, p99 %.0f, max %.0f\n", percentile(matchLatencies, 50),
                percentile(matchLatencies, 90), percentile(matchLatencies, 99), percentile(matchLatencies, 100));
    // Every player's opponent must have that player as its opponent, in the same battle.
    std::map<std::string, const MatchInfo*> matchOf;
    for (const Sim& sim : sims) {
        // Stores pointers into sims, so the comparison has to be done before sims is cleared.
        // Players that were never matched have no battle id and are skipped.
        if (!sim.match.battleId.empty()) matchOf[sim.match.me] = &sim.match;
    }
    int mismatched = 0;
    for (const auto& [name, match] : matchOf) {
        auto other = matchOf.find(match->opponent);
        // Counts players, not battles. If A names B while B and C name each other in one battle, A
        // alone is counted; if A and B name each other under different battle ids, both are.
        if (other == matchOf.end() || other->second->opponent != name || other->second->battleId != match->battleId) {
            ++mismatched;
        }
    }
    std::printf("match-making: players whose opponent is not theirs %d, matches after a search ended %d\n", mismatched,
                lateMatches.load());
    std::printf("message latency ms: p50 %.0f, p99 %.0f, max %.0f (%zu messages)\n", percentile(messageLatencies, 50),
                percentile(messageLatencies, 99), percentile(messageLatencies, 100), messageLatencies.size());
    std::printf("messages sent %ld, received %ld, lost %ld, duplicated %llu, resent %llu, dropped by receivers %llu\n",
                sent, received, lost, static_cast<unsigned long long>(ledger.duplicates),
                static_cast<unsigned long long>(resent), static_cast<unsigned long long>(dropped));
    std::printf("reports filed %d of %d, failed %d, reconnects %d, opponents gone silent %d\n", reportsStored, matches,
                reportsFailed, reconnects, leftLines.load());
    std::printf("threads: %d at most (%d before the clients), %d drivers, %d event loops\n", peakThreads, threadsBefore,
                args.drivers, args.loops);
    // The driver threads hold plain pointers to the clients, so they are stopped and joined before
    // the clients are destroyed. The event loops go last, when main returns.
    drivers.reset();
    sims.clear();
    // One lost or doubled message is enough to fail the run, and so is a client that was not
    // matched or a report that was not stored. Latencies, reconnects and resent messages are
    // printed but do not affect the result.
    const bool ok = unavailable == 0 && matches == args.clients && mismatched == 0 && lost == 0 && ledger.duplicates == 0 &&
                    reportsStored == matches;
    std::printf("%s\n", ok ? "OK" : "FAILED");
    return ok ? 0 : 1;
}
