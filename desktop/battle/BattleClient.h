#pragma once
// One player's link to the battle relay: connects, asks the relay's
// match-maker for an opponent, carries the game's messages through the
// relay's referee to that opponent and back, and hands the referee the
// game's score report.
//
// The relay library calls back on threads of its own, so the client keeps
// its work in one place, pollOnce(), and hands what happened to its owner as
// events, taken with takeEvents() from the owner's loop (the desktop host's
// frame update, the load tool's driver). By default a worker thread of the
// client's own runs pollOnce(); an owner that drives many clients, or has no
// threads, calls it itself. Nothing here draws.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/battle/BattleLink.h"
#include "desktop/battle/BattleWire.h"
#include "desktop/battle/MatchSearch.h"
#include "desktop/battle/RelayConnection.h"
#include "desktop/battle/RelaySettings.h"

namespace battle {

struct BattleEvent {
    enum class Kind {
        Connected,
        RelayUnavailable,  // text: why
        Matched,           // match, matchMs
        Received,          // text: the opponent's game message; sentWallMs, receivedWallMs
        Dropped,           // text: how many messages were dropped lately, and why
        OpponentLeft,      // the opponent has gone silent mid-battle
        ReportStored,      // the referee took the report
        ReportFailed,      // text: why
        Disconnected,
        Reconnected,
    };
    Kind kind;
    std::string text;
    MatchInfo match;
    std::int64_t matchMs = 0;
    std::int64_t sentWallMs = 0;
    std::int64_t receivedWallMs = 0;
};

inline BattleEvent makeEvent(BattleEvent::Kind kind, std::string text = {}) {
    BattleEvent event{kind, std::move(text), {}, 0, 0, 0};
    return event;
}

// Milliseconds of the wall clock (the latency figures compare two of them).
std::int64_t wallClockMs();
// Milliseconds of the steady clock.
std::int64_t steadyClockMs();

class BattleClient {
public:
    struct Options {
        RelaySettings relay;
        std::int64_t connectTimeoutMs = 2000;
        // Spread players over the relay's nodes (tests pin the order).
        bool randomizeServers = true;
        BattleLink::Timing timing;
        // False: the owner calls pollOnce() (no thread of the client's own).
        bool ownWorker = true;
        // Set: the connection is served by the owner's event loop.
        const RelayEventLoop* eventLoop = nullptr;
        // Called on the client's own threads: must be thread-safe.
        std::function<void(const std::string&)> log;
    };

    explicit BattleClient(Options options);
    ~BattleClient();  // leaves the battle, closes the connection, stops the worker
    BattleClient(const BattleClient&) = delete;
    BattleClient& operator=(const BattleClient&) = delete;

    // All of these return at once; the work happens in pollOnce().
    void connect();
    void findOpponent();
    void cancelSearch();
    void send(const std::string& gameMessage);
    // Handed to the referee (offered again for a while) and the battle wound down.
    void submitReport(const std::string& report);
    // The worker ends after its current step; finished() tells when.
    void stop();
    bool finished() const { return finished_.load(); }

    // One step of the client's work: what was asked and what arrived, then
    // the timers. Returns when it next wants to run (steady clock ms); it
    // runs sooner when there is something new (wakeups() counts that).
    std::int64_t pollOnce();
    std::uint64_t wakeups() const { return wakeups_.load(); }

    std::vector<BattleEvent> takeEvents();
    const std::string& player() const { return options_.relay.player; }

    // Counters for the load tool and tests.
    std::uint64_t resentCount() const { return resent_.load(); }
    std::uint64_t droppedCount() const { return dropped_.load(); }

    // Incoming messages held for the next step at most; a flood beyond
    // this is dropped before it takes any memory.
    static constexpr std::size_t MAX_QUEUED_INCOMING = 256;
    // Dropped messages are summed up in one log line this often at most.
    static constexpr std::int64_t DROP_SUMMARY_MS = 5000;

private:
    struct Incoming {
        std::string subject;
        std::string data;
        std::int64_t receivedWallMs;
    };
    enum class Command { Connect, Find, Cancel, Send, Report, ResendAll };
    struct Order {
        Command command;
        std::string text;
    };
    enum DropReason { NotWellFormed, ForgedSender, NotThisBattle, Duplicate, UnknownCode, TooMany, Overflow, DROP_REASONS };

    void run();
    void handle(const Order& order);
    void handleIncoming(const Incoming& incoming);
    void connectNow();
    void beginBattle(const MatchInfo& match);
    void postToReferee(const WireMessage& message);
    void postToMatchmaker(const WireMessage& message);
    void noteDrop(DropReason reason);
    void summarizeDrops(std::int64_t now, bool force);
    void order(Command command, std::string text = {});

    void emit(BattleEvent event);
    void log(const std::string& line);

    Options options_;
    RelayConnection connection_;

    // Between the relay's threads, the owner and the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Order> orders_;
    std::deque<Incoming> incoming_;
    std::vector<BattleEvent> events_;
    bool stopping_ = false;
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> wakeups_{0};
    std::atomic<std::uint64_t> resent_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<std::uint64_t> overflowed_{0};

    // pollOnce()'s own state from here on.
    bool connected_ = false;
    bool wantOpponent_ = false;
    MatchSearch search_;
    std::unique_ptr<BattleLink> battle_;
    std::uint64_t dropsSinceSummary_[DROP_REASONS] = {};
    std::int64_t lastSummaryMs_ = 0;

    std::thread worker_;
};

}  // namespace battle
