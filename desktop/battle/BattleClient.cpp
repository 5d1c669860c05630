/*
 * Drives one player from connecting through search and battle to the report, by turning calls and
 * relay callbacks into two queues that pollOnce() empties. mutex_ guards the queues and the
 * events; the search, the battle link and the drop counts take no lock, because only pollOnce()
 * and, once the worker has ended, the destructor touch them. A step handles orders, then messages,
 * then timers, and returns the steady-clock time at which it next wants to run. Results go back
 * through emit() and wait for takeEvents(). A battle exists only after the search has taken a
 * match, so sends and reports before that are refused.
 */
#include "desktop/battle/BattleClient.h"

#include <algorithm>
#include <chrono>

namespace battle {

namespace {

// pollOnce() runs at least this often even with no timer due.
constexpr std::int64_t IDLE_WAKE_MS = 1000;

// Indexed by DropReason, so the texts must keep the order of that enum and grow with it: reason 5,
// TooMany, gives "more than a battle has".
const char* dropReasonText(int reason) {
    static const char* const TEXTS[] = {"not well-formed", "forged sender", "not this battle's", "duplicate",
                                        "unknown code",    "more than a battle has", "arrived faster than read"};
    return TEXTS[reason];
}

}  // namespace

std::int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Timers run on this clock because it never jumps back; the wall clock can be set while a battle
// runs, so it only stamps messages.
std::int64_t steadyClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

BattleClient::BattleClient(Options options)
    : options_(std::move(options)),
      connection_(
          [this](const std::string& subject, std::string data, std::int64_t at) {
              // Runs on a relay thread, so it only queues the message; decoding and judging wait
              // for pollOnce().
              std::lock_guard<std::mutex> own(mutex_);
              if (incoming_.size() >= MAX_QUEUED_INCOMING) {
                  // A flood: dropped here, counted, and summed up later.
                  ++overflowed_;
                  return;
              }
              incoming_.push_back(Incoming{subject, std::move(data), at});
              ++wakeups_;
              wake_.notify_one();
          },
          [this](bool up) {
              std::lock_guard<std::mutex> own(mutex_);
              // Pushed directly rather than through emit(), which would lock mutex_ a second time
              // and deadlock.
              events_.push_back(makeEvent(up ? BattleEvent::Kind::Reconnected : BattleEvent::Kind::Disconnected));
              // Whatever was sent around the outage may be lost, so the next step sends all
              // unacknowledged messages again without waiting for their timers.
              if (up) orders_.push_back(Order{Command::ResendAll, ""});
              ++wakeups_;
              wake_.notify_one();
          }),
      search_(options_.relay.player) {
    // Started in the body, when all members are built, since run() uses them at once.
    if (options_.ownWorker) {
        worker_ = std::thread([this] { run(); });
    }
}

// The worker is joined before search_ and battle_ are touched, as neither has a lock. The goodbyes
// still need connection_, which as a member outlives this body.
BattleClient::~BattleClient() {
    stop();
    if (worker_.joinable()) worker_.join();
    // Out of the lobby, and out of the battle.
    if (auto cancel = search_.cancel(); cancel && connected_) postToMatchmaker(*cancel);
    if (battle_) {
        battle_->leave();
        battle_.reset();
    }
}

void BattleClient::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    ++wakeups_;
    wake_.notify_one();
    // Without a worker there is no run() to report the end, so it is reported here.
    if (!options_.ownWorker) finished_ = true;
}

// Queues the order and wakes the worker. An owner that polls for itself sees the same change
// through wakeups().
void BattleClient::order(Command command, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    orders_.push_back(Order{command, std::move(text)});
    ++wakeups_;
    wake_.notify_one();
}

void BattleClient::connect() { order(Command::Connect); }
void BattleClient::findOpponent() { order(Command::Find); }
void BattleClient::cancelSearch() { order(Command::Cancel); }
void BattleClient::send(const std::string& gameMessage) { order(Command::Send, gameMessage); }
void BattleClient::submitReport(const std::string& report) { order(Command::Report, report); }

std::vector<BattleEvent> BattleClient::takeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BattleEvent> out;
    out.swap(events_);
    return out;
}

void BattleClient::emit(BattleEvent event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
}

void BattleClient::log(const std::string& line) {
    if (options_.log) options_.log("battle " + options_.relay.player + ": " + line);
}

// Alternates one step with one wait until stop().
void BattleClient::run() {
    for (;;) {
        const std::int64_t next = pollOnce();
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopping_) break;
        const std::uint64_t seen = wakeups_.load();
        // pollOnce() returns a point in time, not a duration, so the present is subtracted; a time
        // already past still waits 1 ms.
        wake_.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(1, next - steadyClockMs())),
                       [&] { return stopping_ || wakeups_.load() != seen; });
        if (stopping_) break;
    }
    finished_ = true;
}

std::int64_t BattleClient::pollOnce() {
    std::deque<Order> orders;
    std::deque<Incoming> incoming;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return steadyClockMs() + IDLE_WAKE_MS;
        // Both queues are swapped out so that the handlers run without the lock: they call emit(),
        // which takes it, and relay threads can keep queueing meanwhile.
        orders.swap(orders_);
        incoming.swap(incoming_);
    }
    // Orders go first, so a cancel queued in the same step as a match ends the search before that
    // match is judged.
    for (const Order& o : orders) handle(o);
    for (const Incoming& in : incoming) handleIncoming(in);

    const std::int64_t now = steadyClockMs();
    std::int64_t next = now + IDLE_WAKE_MS;
    if (connected_) {
        if (auto request = search_.due(now)) postToMatchmaker(*request);
        if (search_.active()) next = std::min(next, search_.nextDueMs());
        if (battle_) {
            const std::uint64_t before = battle_->resentCount();
            battle_->upkeep(now);
            // The link's counter starts at zero with each battle, so only its growth is added:
            // from 3 to 5 adds 2, and the client's total spans battles.
            resent_ += battle_->resentCount() - before;
            next = std::min(next, battle_->nextWakeMs(now));
        }
    }
    const std::int64_t libraryDropped = connection_.takeDroppedCount();
    // Read and zeroed in one atomic step, so a drop counted meanwhile by a relay thread lands in
    // this summary or the next.
    const std::uint64_t overflowed = overflowed_.exchange(0);
    dropsSinceSummary_[Overflow] += static_cast<std::uint64_t>(libraryDropped) + overflowed;
    dropped_ += static_cast<std::uint64_t>(libraryDropped) + overflowed;
    summarizeDrops(now, false);
    return next;
}

void BattleClient::handle(const Order& order) {
    const std::int64_t now = steadyClockMs();
    switch (order.command) {
    case Command::Connect:
        connectNow();
        break;
    case Command::Find:
        // A new search means the game has left its last battle.
        if (battle_) battle_->leave();
        battle_.reset();
        // Remembered apart from search_, so that a search asked for before the connection is up
        // starts in connectNow().
        wantOpponent_ = true;
        search_.start(now);
        if (!connected_) search_.cancel();  // started again once connected
        break;
    case Command::Cancel:
        wantOpponent_ = false;
        if (auto cancel = search_.cancel(); cancel && connected_) postToMatchmaker(*cancel);
        break;
    case Command::Send:
        if (!battle_) {
            log("no battle to send \"" + order.text + "\" to");
            break;
        }
        battle_->send(order.text, now);
        break;
    case Command::Report:
        if (!connected_ || !battle_) {
            emit(makeEvent(BattleEvent::Kind::ReportFailed, "no battle on the relay"));
            break;
        }
        // Only records the report; the upkeep later in this same step makes the first offer.
        battle_->fileReport(order.text, now);
        break;
    case Command::ResendAll:
        if (battle_) {
            const std::uint64_t before = battle_->resentCount();
            battle_->resendAll(now);
            const std::uint64_t again = battle_->resentCount() - before;
            resent_ += again;
            if (again) log("reconnected; sent " + std::to_string(again) + " unacknowledged message(s) again");
        }
        break;
    }
}

// Does nothing when already connected. After a failure connected_ stays false, so a later
// connect() tries again; after success it stays true through outages, which show only as
// Disconnected and Reconnected events.
void BattleClient::connectNow() {
    if (connected_) return;
    RelayConnection::Options o;
    o.relay = options_.relay;
    o.timeoutMs = options_.connectTimeoutMs;
    o.randomizeServers = options_.randomizeServers;
    o.eventLoop = options_.eventLoop;
    o.log = [this](const std::string& line) { log(line); };
    std::string why;
    if (!connection_.open(o, why)) {
        emit(makeEvent(BattleEvent::Kind::RelayUnavailable, why));
        return;
    }
    connected_ = true;
    log("connected");
    emit(makeEvent(BattleEvent::Kind::Connected));
    if (wantOpponent_ && !battle_) search_.start(steadyClockMs());
}

// Checks run from cheap and general to specific: form, sender, match, battle. Each refusal is
// counted under its own reason, except copies of the current match, which are ignored, and
// duplicates, which only raise the total.
void BattleClient::handleIncoming(const Incoming& incoming) {
    const std::string subjectSender = senderOfSubject(incoming.subject);
    std::optional<WireMessage> message = decode(incoming.data);
    if (!message) return noteDrop(NotWellFormed);
    // The sender is named twice, in the subject and in the message, and both must agree: a message
    // saying "p3" on a subject from "p1" is dropped.
    if (message->sender != subjectSender) return noteDrop(ForgedSender);
    const WireMessage& m = *message;
    const std::int64_t now = steadyClockMs();
    if (m.kind == WireKind::Match && subjectSender == RELAY_SENDER) {
        if (battle_ && battle_->match().battleId == m.battle) return;  // a copy of our match
        if (auto match = search_.take(m)) {
            wantOpponent_ = false;
            beginBattle(*match);
            return;
        }
        if (search_.isStale(m)) {
            // Matched just as we cancelled: the opponent hears we are not coming.
            log("a match with " + m.opponent + " came after the search ended");
            // A short-lived link is enough: leave() posts one goodbye stamped with that battle's
            // id, and its events go nowhere.
            BattleLink gone(MatchInfo{m.battle, options_.relay.player, m.opponent}, options_.timing, now,
                            [this](const WireMessage& w) { postToReferee(w); }, [](BattleEvent) {});
            gone.leave();
            return;
        }
        return noteDrop(NotThisBattle);
    }
    if (!battle_) return noteDrop(NotThisBattle);
    BattleLink::Heard heard = battle_->hear(m, subjectSender, incoming.receivedWallMs, now);
    if (!heard.handled) return noteDrop(NotThisBattle);
    // Only game messages carry a verdict; acknowledgements, heartbeats and the like are finished
    // once handled.
    if (!heard.verdict) return;
    switch (*heard.verdict) {
    case Verdict::Deliver: break;
    case Verdict::Foreign: noteDrop(NotThisBattle); break;
    case Verdict::Duplicate: ++dropped_; break;  // resends are expected, not worth a line
    case Verdict::UnknownCode: noteDrop(UnknownCode); break;
    case Verdict::TooMany: noteDrop(TooMany); break;
    }
}

void BattleClient::noteDrop(DropReason reason) {
    ++dropped_;
    ++dropsSinceSummary_[reason];
}

// Counts gather until there is something to tell and DROP_SUMMARY_MS has passed since the last
// line, then start again from zero. Three forged and two unknown codes give "5 message(s) dropped
// (3 forged sender, 2 unknown code)".
void BattleClient::summarizeDrops(std::int64_t now, bool force) {
    std::uint64_t total = 0;
    for (std::uint64_t n : dropsSinceSummary_) total += n;
    if (total == 0 || (!force && now - lastSummaryMs_ < DROP_SUMMARY_MS)) return;
    // One line for however many: a flood must not become a flood of lines.
    std::string text = std::to_string(total) + " message(s) dropped (";
    bool first = true;
    for (int r = 0; r < DROP_REASONS; ++r) {
        if (!dropsSinceSummary_[r]) continue;
        text += (first ? "" : ", ") + std::to_string(dropsSinceSummary_[r]) + " " + dropReasonText(r);
        first = false;
        dropsSinceSummary_[r] = 0;
    }
    text += ")";
    lastSummaryMs_ = now;
    log(text);
    emit(makeEvent(BattleEvent::Kind::Dropped, text));
}

void BattleClient::beginBattle(const MatchInfo& match) {
    const std::int64_t now = steadyClockMs();
    battle_ = std::make_unique<BattleLink>(
        match, options_.timing, now, [this](const WireMessage& w) { postToReferee(w); },
        [this](BattleEvent e) {
            // battle_ is assigned only after the link's constructor returns. Reading it here works
            // because that constructor emits nothing.
            if (e.kind == BattleEvent::Kind::OpponentLeft) log("the opponent " + battle_->match().opponent + " left the battle");
            if (e.kind == BattleEvent::Kind::ReportStored) log("report handed to the referee");
            if (e.kind == BattleEvent::Kind::ReportFailed) log("report not handed over: " + e.text);
            emit(std::move(e));
        });
    log("matched with " + match.opponent);
    BattleEvent event = makeEvent(BattleEvent::Kind::Matched);
    event.match = match;
    event.matchMs = now - search_.startedMs();
    emit(std::move(event));
}

void BattleClient::postToReferee(const WireMessage& message) {
    connection_.publish(refereeSubject(options_.relay.player), encode(message));
}

void BattleClient::postToMatchmaker(const WireMessage& message) {
    connection_.publish(matchmakerSubject(options_.relay.player), encode(message));
}

}  // namespace battle
