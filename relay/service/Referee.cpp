/*
 * Takes in what the players' games send, drops floods and malformed messages, has the stored
 * record rule on the rest, and passes on what may go through. Records change only by
 * compare-and-set in the store, so several copies can work on one battle. The rates, counts,
 * battles seen and player names are this copy's own memory, guarded by mutex_. A battle's result
 * is filed when a message finds it over, or by the sweep, which has to be called from time to time
 * for battles whose messages have stopped.
 */
#include "relay/service/Referee.h"

namespace relay {

namespace {
constexpr int WRITE_TRIES = 10;
std::string recordKey(const std::string& battleId) { return "b." + battleId; }
}  // namespace

Referee::Referee(RelayStore& store, Publish publish, Log log)
    : store_(store), publish_(std::move(publish)), log_(std::move(log)) {}

Referee::Counts Referee::counts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

// The member pointer picks the counter. This locks mutex_, which is not recursive, so a caller
// must not hold it; flooding, which does, raises its counter directly.
void Referee::count(std::uint64_t Counts::*which) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++(counts_.*which);
}

bool Referee::flooding(const std::string& player, bool isAck, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    Rate& rate = rates_[player];
    // Messages during a cut are not counted and do not prolong it.
    if (nowMs < rate.cutUntilMs) return true;
    if (nowMs - rate.secondStartMs >= 1000) {
        rate.secondStartMs = nowMs;
        rate.inSecond = 0;
        rate.acksInSecond = 0;
    }
    // Only the counter for this kind of message goes up, so acknowledgements do not use up the
    // allowance of the others. The message that reaches the limit still passes; the next one
    // starts the cut.
    if (isAck ? ++rate.acksInSecond <= MAX_ACKS_PER_SECOND : ++rate.inSecond <= MAX_MESSAGES_PER_SECOND) return false;
    rate.cutUntilMs = nowMs + CUT_OFF_MS;
    ++counts_.cutOff;
    return true;
}

void Referee::hear(const std::string& player, const std::string& body, std::int64_t nowMs) {
    if (body.size() > MAX_BODY) return count(&Counts::dropped);
    // Read before flooding, which may start the cut itself. It tells the message that starts a cut
    // from those that follow, so only that one is logged and changes the record. The lambda gives
    // the lock back before flooding takes it.
    const bool wasCut = [&] {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = rates_.find(player);
        return it != rates_.end() && nowMs < it->second.cutUntilMs;
    }();
    std::optional<battle::WireMessage> m = battle::decode(body);
    // A body that cannot be decoded counts as an ordinary message, not as an acknowledgement.
    if (flooding(player, m && m->kind == battle::WireKind::Ack, nowMs)) {
        if (!wasCut) {
            log_("cut off " + player + ": more messages than a game sends");
            // Out of its battle for good: the battle is its opponent's.
            BattleRecord after("", "", "", 0);
            if (m && !m->battle.empty()) {
                change(m->battle, [&](BattleRecord& r) {
                    const int side = r.sideOf(player);
                    if (side < 0 || r.side(side).cutOff) return false;
                    r.cutOff(side);
                    return true;
                }, after);
            }
        }
        return count(&Counts::dropped);
    }
    if (!m || m->sender != player || m->battle.empty() || m->battle.size() > 64) return count(&Counts::dropped);
    rule(player, *m, nowMs);
}

// Returns true when the record was read and either stored with the edit or needed none; only then
// is after filled in. The edit may run several times, each on a freshly read record, so whatever
// it captures must be set anew on every run.
bool Referee::change(const std::string& battleId, const std::function<bool(BattleRecord&)>& edit, BattleRecord& after) {
    for (int attempt = 0; attempt < WRITE_TRIES; ++attempt) {
        auto stored = store_.read(RelayStore::BATTLES, recordKey(battleId));
        if (!stored || stored->revision == 0) return false;
        std::optional<BattleRecord> record = BattleRecord::fromText(stored->value);
        if (!record || record->id() != battleId) return false;
        if (!edit(*record)) {
            after = *record;
            return true;  // nothing to write
        }
        // Succeeds only at the revision read. If another copy wrote in between, the loop reads
        // again and repeats the edit on the newer record.
        if (store_.write(RelayStore::BATTLES, recordKey(battleId), record->toText(), stored->revision)) {
            after = *record;
            return true;
        }
    }
    log_("battle " + battleId + ": the record kept changing under us");
    return false;
}

void Referee::tellSender(const std::string& player, const battle::WireMessage& m) {
    publish_(battle::fromRelaySubject(player), battle::encode(m));
}

void Referee::rule(const std::string& player, const battle::WireMessage& m, std::int64_t nowMs) {
    using battle::WireKind;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // emplace leaves an existing entry alone, so the time kept is that of the first message.
        battlesSeen_.emplace(m.battle, nowMs);
    }
    BattleRecord after("", "", "", 0);
    int side = -1;
    switch (m.kind) {
    case WireKind::Game: {
        Ruling ruling = Ruling::Refuse;
        const bool known = change(m.battle, [&](BattleRecord& r) {
            side = r.sideOf(player);
            if (side < 0) return false;
            // Again, Hold and Refuse leave the record as it was, so comparing the texts spares a
            // write for them.
            const std::string before = r.toText();
            ruling = r.judge(side, m, nowMs);
            return r.toText() != before;
        }, after);
        // A stranger to the battle makes the edit return false, which change still reports as
        // success; hence the separate test of side.
        if (!known || side < 0) return count(&Counts::dropped);
        // The ruling is stored by now, so the opponent never receives a find that the record has
        // not counted.
        if (ruling == Ruling::Pass || ruling == Ruling::Again) {
            publish_(battle::battleSubject(player, after.opponentOf(side), m.battle), battle::encode(m));
            count(&Counts::passed);
        } else if (ruling == Ruling::Hold) {
            count(&Counts::held);
        } else {
            // Acknowledged by us, so that the sender stops offering it.
            battle::WireMessage ack;
            ack.kind = WireKind::Ack;
            ack.battle = m.battle;
            ack.sender = battle::RELAY_SENDER;
            ack.seq = m.seq;
            tellSender(player, ack);
            count(&Counts::refused);
        }
        // Run after a refusal too: a message that comes once the time is up can still get the
        // battle filed.
        fileIfOver(after, nowMs);
        return;
    }
    case WireKind::Report: {
        const bool known = change(m.battle, [&](BattleRecord& r) {
            side = r.sideOf(player);
            return side >= 0 && r.keepReport(side, m.text);
        }, after);
        // The receipt also goes out when keepReport kept nothing, so a game repeating its report
        // is answered again.
        if (!known || side < 0) return count(&Counts::dropped);
        battle::WireMessage receipt;
        receipt.kind = WireKind::ReportAck;
        receipt.battle = m.battle;
        receipt.sender = battle::RELAY_SENDER;
        tellSender(player, receipt);
        fileIfOver(after, nowMs);
        return;
    }
    case WireKind::Ack:
    case WireKind::Heartbeat:
    case WireKind::Bye: {
        // These kinds are forwarded without a ruling; only the opponent's name is needed.
        const std::string opponent = opponentIn(m.battle, player);
        if (opponent.empty()) return count(&Counts::dropped);
        publish_(battle::battleSubject(player, opponent, m.battle), battle::encode(m));
        return;
    }
    default: return count(&Counts::dropped);
    }
}

std::string Referee::opponentIn(const std::string& battleId, const std::string& player) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto known = players_.find(battleId);
        if (known != players_.end()) {
            if (known->second.first == player) return known->second.second;
            if (known->second.second == player) return known->second.first;
            return "";
        }
    }
    // Read without holding the lock, so a slow store does not block other messages. Two threads
    // may both fetch the same battle, harmlessly, as its names do not change.
    auto stored = store_.read(RelayStore::BATTLES, recordKey(battleId));
    std::optional<BattleRecord> record = stored ? BattleRecord::fromText(stored->value) : std::nullopt;
    if (!record) return "";
    std::lock_guard<std::mutex> lock(mutex_);
    if (players_.size() > 100000) players_.clear();  // bounded; read again when needed
    players_[battleId] = {record->side(0).name, record->side(1).name};
    const int side = record->sideOf(player);
    return side < 0 ? "" : record->opponentOf(side);
}

void Referee::fileIfOver(BattleRecord& record, std::int64_t nowMs) {
    if (record.filed() || !record.over(nowMs)) return;
    // Filed under the battle's id: the stream keeps one copy however many
    // copies of us file it.
    const std::string report = record.resultText(nowMs);
    // Filed first and marked afterwards: if this copy stops in between, the record still counts as
    // unfiled and a later call files it again under the same id.
    if (!store_.fileResult(battle::resultSubject(record.id()), record.id(), report)) {
        log_("battle " + record.id() + ": report not filed yet");
        return;
    }
    BattleRecord after("", "", "", 0);
    change(record.id(), [](BattleRecord& r) {
        if (r.filed()) return false;
        r.markFiled();
        return true;
    }, after);
    count(&Counts::filed);
    log_("battle " + record.id() + " filed: " + report);
}

void Referee::sweep(std::int64_t nowMs) {
    // The ids are gathered under the lock and handled after it, since fileIfOver takes mutex_
    // through count.
    std::vector<std::string> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = battlesSeen_.begin(); it != battlesSeen_.end();) {
            // Heard of first some time after it began: looked at from then on.
            if (nowMs - it->second >= BattleRecord::LENGTH_MS) {
                due.push_back(it->first);
                players_.erase(it->first);
                it = battlesSeen_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = rates_.begin(); it != rates_.end();) {
            // An entry stays while its cut lasts; dropping it earlier would let the player back
            // in.
            it = nowMs - it->second.secondStartMs > 5000 && nowMs >= it->second.cutUntilMs ? rates_.erase(it) : std::next(it);
        }
    }
    for (const std::string& id : due) {
        auto stored = store_.read(RelayStore::BATTLES, recordKey(id));
        if (!stored || stored->revision == 0) continue;
        std::optional<BattleRecord> record = BattleRecord::fromText(stored->value);
        if (!record) continue;
        if (!record->over(nowMs)) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Dated back to fall due in one second: at 100000 the entry gets 21000, and reaches
            // LENGTH_MS at 101000.
            battlesSeen_.emplace(id, nowMs - BattleRecord::LENGTH_MS + 1000);  // soon again
            continue;
        }
        fileIfOver(*record, nowMs);
    }
}

}  // namespace relay
