#pragma once
// One player's link to the battle relay: connects, finds an opponent in the
// relay's lobby, carries the game's messages to that opponent and back, and
// files the score report in the relay's results stream.
//
// The relay library calls back on threads of its own, so the client keeps
// all its work on one worker thread and hands what happened to its owner as
// events, taken with takeEvents() from the owner's loop (the desktop host's
// frame update, the load tool's driver). Nothing here draws.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/battle/BattleInbox.h"
#include "desktop/battle/BattleOutbox.h"
#include "desktop/battle/BattleWire.h"
#include "desktop/battle/RelaySettings.h"

namespace battle {

struct MatchInfo {
    std::string battleId;
    std::string me;
    std::string opponent;
};

struct BattleEvent {
    enum class Kind {
        Connected,
        RelayUnavailable,  // text: why
        Matched,           // match, matchMs
        Received,          // text: the opponent's game message; sentWallMs, receivedWallMs
        Dropped,           // text: why a message was not handed over
        OpponentLeft,      // the opponent has gone silent mid-battle
        ReportStored,      // the results stream took the report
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

class BattleClient {
public:
    struct Options {
        RelaySettings relay;
        std::int64_t connectTimeoutMs = 2000;
        // Spread players over the relay's nodes (tests pin the order).
        bool randomizeServers = true;
        // Places in the lobby where one player can wait.
        int lobbySlots = 8;
        std::int64_t heartbeatMs = 1000;
        // An opponent not heard from this long has left.
        std::int64_t opponentSilentMs = 6000;
        // How long a claimer waits for the claimed player's answer before it
        // counts as gone: long, so that a slow relay does not leave a player
        // who said yes without its opponent.
        std::int64_t claimAnswerMs = 8000;
        // How long a player whose ticket was taken waits for the claim
        // before it looks again (its claimer may have crashed).
        std::int64_t claimNoticeWaitMs = 1500;
        // How long after its ticket was taken a player that has looked again
        // still says yes to that ticket's claim, which a loaded relay can
        // bring late: its claimer is still waiting for the answer. Well
        // inside claimAnswerMs, so that the yes arrives before the claimer
        // gives up on it.
        std::int64_t lateClaimAcceptMs = 4000;
        // Called on the client's own threads: must be thread-safe.
        std::function<void(const std::string&)> log;
    };

    explicit BattleClient(Options options);
    ~BattleClient();  // leaves the lobby, closes the connection, stops the worker
    BattleClient(const BattleClient&) = delete;
    BattleClient& operator=(const BattleClient&) = delete;

    // All of these return at once; the work happens on the worker.
    void connect();
    void findOpponent();
    void cancelSearch();
    void send(const std::string& gameMessage);
    // Filed with the relay (retried for a while) and the battle wound down.
    void submitReport(const std::string& report);

    std::vector<BattleEvent> takeEvents();
    const std::string& player() const { return options_.relay.player; }

    // Counters for the load tool and tests.
    std::uint64_t resentCount() const { return resent_.load(); }
    std::uint64_t droppedCount() const { return dropped_.load(); }

private:
    struct Connection;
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
    enum class Search { Off, Scanning, Waiting, Claiming, AwaitingNotice };

    void run();
    void handle(const Order& order);
    void handleIncoming(const Incoming& incoming);
    void upkeep();
    std::int64_t nextWakeMs() const;

    void connectNow();
    void searchStep();
    bool scanAndClaimOrWait();
    void waitingStep();
    void claimingStep();
    void beginBattle(const std::string& battleId, const std::string& opponent);
    void sendWire(const std::string& subject, const WireMessage& message);
    void sendToOpponent(const WireMessage& message);
    void fileReport(const std::string& report);
    bool freeSlot(int slot, std::uint64_t revision);

    void emit(BattleEvent event);
    void log(const std::string& line);
    std::int64_t nowMs() const;
    std::int64_t sinceBattleStartMs() const;

    Options options_;
    std::unique_ptr<Connection> connection_;

    // Between the relay's threads, the owner and the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Order> orders_;
    std::deque<Incoming> incoming_;
    std::vector<BattleEvent> events_;
    bool stopping_ = false;
    std::atomic<std::uint64_t> resent_{0};
    std::atomic<std::uint64_t> dropped_{0};

    // The worker's own state from here on.
    bool connected_ = false;
    bool wantOpponent_ = false;
    Search search_ = Search::Off;
    std::int64_t searchStartMs_ = 0;
    std::int64_t nextSearchStepMs_ = 0;
    std::string ticketNonce_;
    int waitSlot_ = -1;
    std::uint64_t waitRevision_ = 0;
    std::int64_t awaitingSinceMs_ = 0;
    // A ticket of ours that somebody took, whose claim had not come when we
    // looked again.
    std::string takenNonce_;
    std::int64_t takenSinceMs_ = 0;
    // While claiming a waiting player.
    std::string claimedPlayer_;
    std::string claimedNonce_;
    std::string claimBattleId_;
    std::int64_t claimSinceMs_ = 0;
    std::int64_t claimLastSentMs_ = 0;

    std::optional<MatchInfo> battle_;
    std::unique_ptr<BattleInbox> inbox_;
    std::unique_ptr<BattleOutbox> outbox_;
    std::int64_t battleStartMs_ = 0;
    std::int64_t lastHeardMs_ = 0;
    std::int64_t lastHeartbeatMs_ = 0;
    bool opponentLeft_ = false;
    bool opponentDone_ = false;
    bool reportFiled_ = false;
    std::int64_t windDownSinceMs_ = 0;

    std::thread worker_;
};

}  // namespace battle
