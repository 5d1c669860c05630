#include "desktop/battle/BattleClient.h"

#include <chrono>
#include <map>
#include <random>

#include <nats/nats.h>
#include <nlohmann/json.hpp>

namespace battle {

namespace {

constexpr const char* LOBBY_BUCKET = "SE_LOBBY";
constexpr const char* RESULTS_STREAM = "SE_RESULTS";
constexpr const char* RESULTS_SUBJECTS = "sharpeyes.results.>";
// Requests to the relay's JetStream (lobby, results) give up after this.
constexpr std::int64_t RELAY_REQUEST_MS = 1000;
// The relay turns a good key away now and then (one connect in 200 to 300,
// loaded or not): the key's signature of the node's challenge does not
// pass. Each try brings a fresh challenge, and a key the relay really
// refuses is refused again at once, so a few tries cost nothing.
constexpr int CONNECT_TRIES_WITH_KEY = 4;
// The worker looks at its timers at least this often even with none due,
// and while a battle winds down.
constexpr std::int64_t IDLE_WAKE_MS = 1000;
constexpr std::int64_t WIND_DOWN_CHECK_MS = 100;
// A waiting player looks for an earlier waiting one this often.
constexpr std::int64_t WAIT_RESCAN_MS = 300;
constexpr std::int64_t CLAIM_RESEND_MS = 300;
// How long the report is retried, and how long after its battle a client
// still resends unacknowledged messages before it says goodbye.
constexpr std::int64_t REPORT_RETRY_MS = 15000;
constexpr std::int64_t WIND_DOWN_MS = 10000;

std::string slotKey(int slot) { return "slot" + std::to_string(slot); }

std::string statusText(natsStatus status) {
    std::string text = natsStatus_GetText(status);
    const char* last = nats_GetLastError(nullptr);
    if (last && *last && text != last) text += std::string(": ") + last;
    return text;
}

// The relay library calls back with a plain pointer; it may still do so for a
// moment after a client is gone. The callbacks find their client through this
// register, which a client leaves before it is destroyed.
// Sharded so that thousands of clients in one process (the load tool) do not
// all queue on one lock.
constexpr std::size_t REGISTER_SHARDS = 64;
using MessageHandler = std::function<void(const std::string&, std::string, std::int64_t)>;
using LinkHandler = std::function<void(bool)>;
struct RegisterShard {
    std::mutex mutex;
    std::map<std::uint64_t, MessageHandler> messages;
    std::map<std::uint64_t, LinkHandler> links;
};
RegisterShard& shardOf(std::uint64_t id) {
    static RegisterShard shards[REGISTER_SHARDS];
    return shards[id % REGISTER_SHARDS];
}
std::atomic<std::uint64_t> nextClientId{1};

void* closureOf(std::uint64_t id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
std::uint64_t idOf(void* closure) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(closure)); }

void onRelayMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    std::string subject = natsMsg_GetSubject(msg);
    std::string data(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    RegisterShard& shard = shardOf(idOf(closure));
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.messages.find(idOf(closure));
    if (it != shard.messages.end()) it->second(subject, std::move(data), wallClockMs());
}

void onLinkChange(void* closure, bool up) {
    RegisterShard& shard = shardOf(idOf(closure));
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.links.find(idOf(closure));
    if (it != shard.links.end()) it->second(up);
}
void onReconnected(natsConnection*, void* closure) { onLinkChange(closure, true); }
void onDisconnected(natsConnection*, void* closure) { onLinkChange(closure, false); }

struct Ticket {
    std::string player;
    std::string nonce;
};

std::string ticketText(const Ticket& ticket) {
    return nlohmann::json({{"p", ticket.player}, {"n", ticket.nonce}}).dump();
}

std::optional<Ticket> parseTicket(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto p = j.find("p");
    auto n = j.find("n");
    if (p == j.end() || n == j.end() || !p->is_string() || !n->is_string()) return std::nullopt;
    Ticket ticket{p->get<std::string>(), n->get<std::string>()};
    if (!isValidPlayerName(ticket.player)) return std::nullopt;
    return ticket;
}

}  // namespace

std::int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct BattleClient::Connection {
    std::uint64_t id = nextClientId++;
    natsOptions* options = nullptr;
    natsConnection* nc = nullptr;
    jsCtx* js = nullptr;
    kvStore* lobby = nullptr;
    natsSubscription* inbox = nullptr;

    ~Connection() {
        {
            RegisterShard& shard = shardOf(id);
            std::lock_guard<std::mutex> lock(shard.mutex);
            shard.messages.erase(id);
            shard.links.erase(id);
        }
        if (inbox) natsSubscription_Destroy(inbox);
        if (lobby) kvStore_Destroy(lobby);
        if (js) jsCtx_Destroy(js);
        if (nc) {
            natsConnection_Close(nc);
            natsConnection_Destroy(nc);
        }
        if (options) natsOptions_Destroy(options);
    }
};

BattleClient::BattleClient(Options options) : options_(std::move(options)), connection_(std::make_unique<Connection>()) {
    const std::uint64_t id = connection_->id;
    {
        RegisterShard& shard = shardOf(id);
        std::lock_guard<std::mutex> lock(shard.mutex);
        shard.messages[id] = [this](const std::string& subject, std::string data, std::int64_t at) {
            std::lock_guard<std::mutex> own(mutex_);
            incoming_.push_back(Incoming{subject, std::move(data), at});
            wake_.notify_one();
        };
        shard.links[id] = [this](bool up) {
            std::lock_guard<std::mutex> own(mutex_);
            events_.push_back(makeEvent(up ? BattleEvent::Kind::Reconnected : BattleEvent::Kind::Disconnected));
            if (up) orders_.push_back(Order{Command::ResendAll, ""});
            wake_.notify_one();
        };
    }
    worker_ = std::thread([this] { run(); });
}

BattleClient::~BattleClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    worker_.join();
    // Off the register first, so that no late callback reaches this client.
    connection_.reset();
}

void BattleClient::connect() {
    std::lock_guard<std::mutex> lock(mutex_);
    orders_.push_back(Order{Command::Connect, ""});
    wake_.notify_one();
}

void BattleClient::findOpponent() {
    std::lock_guard<std::mutex> lock(mutex_);
    orders_.push_back(Order{Command::Find, ""});
    wake_.notify_one();
}

void BattleClient::cancelSearch() {
    std::lock_guard<std::mutex> lock(mutex_);
    orders_.push_back(Order{Command::Cancel, ""});
    wake_.notify_one();
}

void BattleClient::send(const std::string& gameMessage) {
    std::lock_guard<std::mutex> lock(mutex_);
    orders_.push_back(Order{Command::Send, gameMessage});
    wake_.notify_one();
}

void BattleClient::submitReport(const std::string& report) {
    std::lock_guard<std::mutex> lock(mutex_);
    orders_.push_back(Order{Command::Report, report});
    wake_.notify_one();
}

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

std::int64_t BattleClient::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t BattleClient::sinceBattleStartMs() const { return nowMs() - battleStartMs_; }

void BattleClient::run() {
    for (;;) {
        std::deque<Order> orders;
        std::deque<Incoming> incoming;
        {
            const std::int64_t sleepMs = std::max<std::int64_t>(1, nextWakeMs() - nowMs());
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(sleepMs),
                           [this] { return stopping_ || !orders_.empty() || !incoming_.empty(); });
            if (stopping_) break;
            orders.swap(orders_);
            incoming.swap(incoming_);
        }
        for (const Incoming& message : incoming) handleIncoming(message);
        for (const Order& order : orders) handle(order);
        upkeep();
    }
    // Leaving: a waiting ticket is taken out of the lobby so that nobody
    // claims a player who is gone; an unfinished battle hears goodbye.
    if (connected_ && search_ == Search::Waiting) freeSlot(waitSlot_, waitRevision_);
    if (connected_ && battle_) {
        WireMessage bye;
        bye.kind = WireKind::Bye;
        bye.battle = battle_->battleId;
        bye.sender = battle_->me;
        sendToOpponent(bye);
        natsConnection_FlushTimeout(connection_->nc, 500);
    }
}

// The worker sleeps until its next timer (a search step, a resend, a
// heartbeat, the opponent's silence running out) or until something arrives,
// so thousands of idle clients in one process cost next to nothing.
std::int64_t BattleClient::nextWakeMs() const {
    const std::int64_t now = nowMs();
    std::int64_t next = now + IDLE_WAKE_MS;
    if (!connected_) return next;
    if (search_ != Search::Off) next = std::min(next, nextSearchStepMs_);
    if (battle_ && outbox_) {
        if (!outbox_->drained()) next = std::min(next, outbox_->nextDueMs());
        next = std::min(next, lastHeartbeatMs_ + options_.heartbeatMs);
        next = std::min(next, lastHeardMs_ + options_.opponentSilentMs + 1);
        if (reportFiled_) next = std::min(next, now + WIND_DOWN_CHECK_MS);
    }
    return next;
}

void BattleClient::handle(const Order& order) {
    switch (order.command) {
    case Command::Connect:
        if (!connected_) connectNow();
        break;
    case Command::Find:
        if (battle_ && outbox_) {
            // A new search means the game has left its last battle.
            WireMessage bye;
            bye.kind = WireKind::Bye;
            bye.battle = battle_->battleId;
            bye.sender = battle_->me;
            sendToOpponent(bye);
        }
        battle_.reset();
        inbox_.reset();
        outbox_.reset();
        wantOpponent_ = true;
        searchStartMs_ = nowMs();
        nextSearchStepMs_ = 0;
        takenNonce_.clear();
        search_ = connected_ ? Search::Scanning : Search::Off;
        break;
    case Command::Cancel:
        wantOpponent_ = false;
        if (search_ == Search::Waiting) {
            if (!freeSlot(waitSlot_, waitRevision_)) {
                // Claimed just now: the claim notice will be answered no.
                log("cancelled while being claimed");
            }
        }
        search_ = Search::Off;
        break;
    case Command::Send:
        if (!battle_ || !outbox_) {
            log("no battle to send \"" + order.text + "\" to");
            break;
        }
        sendToOpponent(outbox_->add(order.text, sinceBattleStartMs(), wallClockMs(), nowMs()));
        break;
    case Command::Report:
        fileReport(order.text);
        break;
    case Command::ResendAll:
        if (outbox_) {
            auto again = outbox_->due(nowMs(), true);
            for (const WireMessage& m : again) sendToOpponent(m);
            resent_ += again.size();
            if (!again.empty()) log("reconnected; sent " + std::to_string(again.size()) + " unacknowledged message(s) again");
        }
        break;
    }
}

void BattleClient::connectNow() {
    Connection& c = *connection_;
    const RelaySettings& relay = options_.relay;
    std::vector<const char*> servers;
    for (const std::string& url : relay.servers) servers.push_back(url.c_str());
    natsStatus s = natsOptions_Create(&c.options);
    if (s == NATS_OK) s = natsOptions_SetServers(c.options, servers.data(), static_cast<int>(servers.size()));
    if (s == NATS_OK) s = natsOptions_SetTimeout(c.options, options_.connectTimeoutMs);
    if (s == NATS_OK) s = natsOptions_SetNoRandomize(c.options, !options_.randomizeServers);
    if (s == NATS_OK && relay.hasCredentials()) {
        s = natsOptions_SetNKeyFromSeed(c.options, relay.nkey.c_str(), relay.seedFile.c_str());
    }
    if (s == NATS_OK && isValidPlayerName(relay.player)) {
        s = natsOptions_SetCustomInboxPrefix(c.options, inboxPrefixFor(relay.player).c_str());
    }
    if (s == NATS_OK) s = natsOptions_SetMaxReconnect(c.options, 100000);
    if (s == NATS_OK) s = natsOptions_SetReconnectWait(c.options, 100);
    if (s == NATS_OK) s = natsOptions_SetReconnectJitter(c.options, 100, 100);
    if (s == NATS_OK) s = natsOptions_SetPingInterval(c.options, 2000);
    if (s == NATS_OK) s = natsOptions_UseGlobalMessageDelivery(c.options, true);
    if (s == NATS_OK) s = natsOptions_SetReconnectedCB(c.options, onReconnected, closureOf(c.id));
    if (s == NATS_OK) s = natsOptions_SetDisconnectedCB(c.options, onDisconnected, closureOf(c.id));
    if (s != NATS_OK) {
        emit(makeEvent(BattleEvent::Kind::RelayUnavailable, "bad relay options: " + statusText(s)));
        return;
    }
    if (!isValidPlayerName(relay.player)) {
        emit(makeEvent(BattleEvent::Kind::RelayUnavailable, "no player name in the relay settings"));
        return;
    }
    s = natsConnection_Connect(&c.nc, c.options);
    for (int tries = 1; s == NATS_CONNECTION_AUTH_FAILED && relay.hasCredentials() && tries < CONNECT_TRIES_WITH_KEY;
         ++tries) {
        log("the relay turned our key away; trying again");
        s = natsConnection_Connect(&c.nc, c.options);
    }
    if (s != NATS_OK) {
        emit(makeEvent(BattleEvent::Kind::RelayUnavailable, "no relay answers: " + statusText(s)));
        return;
    }
    jsOptions jsOpts;
    jsOptions_Init(&jsOpts);
    jsOpts.Wait = RELAY_REQUEST_MS;
    s = natsConnection_JetStream(&c.js, c.nc, &jsOpts);

    // The lobby and the results stream: bound when they exist, made by the
    // first player otherwise (the relay lets players make only these two).
    if (s == NATS_OK) {
        s = js_KeyValue(&c.lobby, c.js, LOBBY_BUCKET);
        if (s != NATS_OK) {
            kvConfig config;
            kvConfig_Init(&config);
            config.Bucket = LOBBY_BUCKET;
            config.History = 1;
            config.StorageType = js_MemoryStorage;
            config.Replicas = options_.relay.replicas;
            s = js_CreateKeyValue(&c.lobby, c.js, &config);
            if (s != NATS_OK) s = js_KeyValue(&c.lobby, c.js, LOBBY_BUCKET);  // made by another at once
        }
    }
    if (s == NATS_OK) {
        jsStreamInfo* info = nullptr;
        jsErrCode err = static_cast<jsErrCode>(0);
        if (js_GetStreamInfo(&info, c.js, RESULTS_STREAM, nullptr, &err) != NATS_OK) {
            jsStreamConfig config;
            jsStreamConfig_Init(&config);
            const char* subjects[] = {RESULTS_SUBJECTS};
            config.Name = RESULTS_STREAM;
            config.Subjects = subjects;
            config.SubjectsLen = 1;
            config.Storage = js_FileStorage;
            config.Replicas = options_.relay.replicas;
            config.Duplicates = static_cast<int64_t>(120) * 1000 * 1000 * 1000;
            if (js_AddStream(&info, c.js, &config, nullptr, &err) != NATS_OK) {
                log("results stream not made here (" + statusText(s) + "); another player may have made it");
            }
        }
        if (info) jsStreamInfo_Destroy(info);
    }
    if (s == NATS_OK) {
        s = natsConnection_Subscribe(&c.inbox, c.nc, inboxSubjectFor(relay.player).c_str(), onRelayMessage,
                                     closureOf(c.id));
    }
    if (s == NATS_OK) s = natsConnection_FlushTimeout(c.nc, RELAY_REQUEST_MS);
    if (s != NATS_OK) {
        emit(makeEvent(BattleEvent::Kind::RelayUnavailable, "the relay's lobby is not open: " + statusText(s)));
        return;
    }
    connected_ = true;
    log("connected");
    emit(makeEvent(BattleEvent::Kind::Connected));
    if (wantOpponent_ && search_ == Search::Off) search_ = Search::Scanning;
}

void BattleClient::upkeep() {
    if (!connected_) return;
    const std::int64_t now = nowMs();
    if (search_ != Search::Off && now >= nextSearchStepMs_) searchStep();

    if (!battle_) return;
    if (outbox_) {
        auto again = outbox_->due(now);
        for (const WireMessage& m : again) sendToOpponent(m);
        resent_ += again.size();
    }
    if (reportFiled_ && outbox_ && (outbox_->drained() || now - windDownSinceMs_ > WIND_DOWN_MS)) {
        WireMessage bye;
        bye.kind = WireKind::Bye;
        bye.battle = battle_->battleId;
        bye.sender = battle_->me;
        sendToOpponent(bye);
        outbox_.reset();  // the inbox stays, to acknowledge late resends
        return;
    }
    if (!outbox_) return;
    if (now - lastHeartbeatMs_ >= options_.heartbeatMs) {
        WireMessage beat;
        beat.kind = WireKind::Heartbeat;
        beat.battle = battle_->battleId;
        beat.sender = battle_->me;
        sendToOpponent(beat);
        lastHeartbeatMs_ = now;
    }
    if (!opponentLeft_ && !opponentDone_ && !reportFiled_ && now - lastHeardMs_ > options_.opponentSilentMs) {
        opponentLeft_ = true;
        log("the opponent " + battle_->opponent + " left the battle");
        emit(makeEvent(BattleEvent::Kind::OpponentLeft));
    }
}

void BattleClient::searchStep() {
    switch (search_) {
    case Search::Off: break;
    case Search::Scanning:
        if (!scanAndClaimOrWait()) {
            // Lost a race for a slot: try again soon, a little apart from
            // whoever won it.
            static thread_local std::mt19937 jitter(std::random_device{}());
            nextSearchStepMs_ = nowMs() + std::uniform_int_distribution<int>(5, 40)(jitter);
        }
        break;
    case Search::Waiting: waitingStep(); break;
    case Search::Claiming: claimingStep(); break;
    case Search::AwaitingNotice:
        // Not long, in case the claimer is gone; a claim that comes a little
        // later is still answered yes (see handleIncoming).
        if (nowMs() - awaitingSinceMs_ > options_.claimNoticeWaitMs) {
            log("claimed, but no battle came; looking again");
            takenNonce_ = ticketNonce_;
            takenSinceMs_ = awaitingSinceMs_;
            search_ = Search::Scanning;
        }
        nextSearchStepMs_ = nowMs() + 50;
        break;
    }
}

// One look through the lobby: claim the first waiting player, or wait in a
// free slot. False when a race was lost and the look should be repeated.
// The look starts at a random slot, so that players looking at the same
// moment try different waiting players rather than all the same one.
bool BattleClient::scanAndClaimOrWait() {
    kvStore* lobby = connection_->lobby;
    static thread_local std::mt19937 pick(std::random_device{}());
    const int slots = options_.lobbySlots;
    const int startAt = std::uniform_int_distribution<int>(0, slots - 1)(pick);
    struct Free {
        int slot;
        bool exists;
        std::uint64_t revision;
    };
    std::vector<Free> free;
    for (int k = 0; k < slots; ++k) {
        const int i = (startAt + k) % slots;
        kvEntry* entry = nullptr;
        natsStatus s = kvStore_Get(&entry, lobby, slotKey(i).c_str());
        if (s == NATS_NOT_FOUND) {
            free.push_back(Free{i, false, 0});
            continue;
        }
        if (s != NATS_OK) return false;  // the relay is busy or failing over
        const std::uint64_t revision = kvEntry_Revision(entry);
        std::optional<Ticket> ticket = parseTicket(kvEntry_ValueString(entry));
        kvEntry_Destroy(entry);
        if (!ticket) {
            free.push_back(Free{i, true, revision});
            continue;
        }
        if (ticket->player == options_.relay.player) {
            // A ticket of ours left from before (a lost connection): free it.
            freeSlot(i, revision);
            continue;
        }
        if (!freeSlot(i, revision)) continue;  // someone else claimed it first
        claimedPlayer_ = ticket->player;
        claimedNonce_ = ticket->nonce;
        claimBattleId_ = randomId();
        claimSinceMs_ = nowMs();
        claimLastSentMs_ = 0;
        search_ = Search::Claiming;
        claimingStep();
        return true;
    }
    // Nobody waiting: wait in a free slot, chosen at random to spread the
    // players who arrive together.
    if (free.empty()) return false;
    const Free chosen = free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(pick)];
    ticketNonce_ = randomId();
    const std::string ticket = ticketText(Ticket{options_.relay.player, ticketNonce_});
    std::uint64_t revision = 0;
    natsStatus s = chosen.exists
                       ? kvStore_UpdateString(&revision, lobby, slotKey(chosen.slot).c_str(), ticket.c_str(), chosen.revision)
                       : kvStore_CreateString(&revision, lobby, slotKey(chosen.slot).c_str(), ticket.c_str());
    if (s != NATS_OK) return false;
    waitSlot_ = chosen.slot;
    waitRevision_ = revision;
    search_ = Search::Waiting;
    nextSearchStepMs_ = nowMs() + WAIT_RESCAN_MS;
    return true;
}

// Puts a slot back to free if it still holds what we saw: whoever frees a
// waiting player's ticket has claimed that player, and only one can.
bool BattleClient::freeSlot(int slot, std::uint64_t revision) {
    std::uint64_t newRevision = 0;
    return kvStore_UpdateString(&newRevision, connection_->lobby, slotKey(slot).c_str(), "", revision) == NATS_OK;
}

void BattleClient::waitingStep() {
    // Two players may take two free slots at the same moment. The one in the
    // later slot gives its own up and claims the earlier one, so two waiting
    // players never stay apart.
    static thread_local std::mt19937 jitter(std::random_device{}());
    nextSearchStepMs_ = nowMs() + WAIT_RESCAN_MS + std::uniform_int_distribution<int>(0, 100)(jitter);
    {
        // Our ticket gone means somebody claimed us (or a claimer gave up
        // half way): expect the notice, and look again if none comes.
        kvEntry* entry = nullptr;
        natsStatus s = kvStore_Get(&entry, connection_->lobby, slotKey(waitSlot_).c_str());
        if (s == NATS_OK || s == NATS_NOT_FOUND) {
            // Reads may come from a node a little behind the others, which
            // shows the slot as it was before our ticket (an older revision,
            // or no slot yet); only a newer revision means it was taken.
            const bool stillOurs = s == NATS_NOT_FOUND || kvEntry_Revision(entry) <= waitRevision_;
            std::optional<Ticket> holder;
            if (!stillOurs) holder = parseTicket(kvEntry_ValueString(entry));
            if (entry) kvEntry_Destroy(entry);
            if (!stillOurs && holder && holder->player != options_.relay.player) {
                // Somebody else's ticket where ours was: the lobby let two
                // writes through at once (it can, on a busy cluster). Nobody
                // will claim ours; claim theirs instead.
                log("our ticket was overwritten; looking again");
                search_ = Search::Scanning;
                nextSearchStepMs_ = 0;
                return;
            }
            if (!stillOurs) {
                search_ = Search::AwaitingNotice;
                awaitingSinceMs_ = nowMs();
                return;
            }
        }
    }
    for (int i = 0; i < waitSlot_; ++i) {
        kvEntry* entry = nullptr;
        if (kvStore_Get(&entry, connection_->lobby, slotKey(i).c_str()) != NATS_OK) continue;
        std::optional<Ticket> ticket = parseTicket(kvEntry_ValueString(entry));
        kvEntry_Destroy(entry);
        if (!ticket || ticket->player == options_.relay.player) continue;
        if (!freeSlot(waitSlot_, waitRevision_)) {
            // Our own ticket was claimed meanwhile: the notice is on its way.
            search_ = Search::AwaitingNotice;
            awaitingSinceMs_ = nowMs();
            return;
        }
        search_ = Search::Scanning;
        nextSearchStepMs_ = 0;
        return;
    }
}

void BattleClient::claimingStep() {
    const std::int64_t now = nowMs();
    if (now - claimSinceMs_ > options_.claimAnswerMs) {
        log("the waiting player " + claimedPlayer_ + " did not answer; looking again");
        search_ = Search::Scanning;
        nextSearchStepMs_ = 0;
        return;
    }
    if (now - claimLastSentMs_ >= CLAIM_RESEND_MS) {
        WireMessage notice;
        notice.kind = WireKind::Match;
        notice.battle = claimBattleId_;
        notice.sender = options_.relay.player;
        notice.nonce = claimedNonce_;
        sendWire(matchSubject(options_.relay.player, claimedPlayer_), notice);
        claimLastSentMs_ = now;
    }
    nextSearchStepMs_ = now + 20;
}

void BattleClient::handleIncoming(const Incoming& incoming) {
    const std::string subjectSender = senderOfSubject(incoming.subject);
    std::optional<WireMessage> message = decode(incoming.data);
    if (!message || message->sender != subjectSender) {
        ++dropped_;
        log("dropped a message that is not well-formed or not from its sender");
        if (message) emit(makeEvent(BattleEvent::Kind::Dropped, "forged sender"));
        return;
    }
    const WireMessage& m = *message;
    switch (m.kind) {
    case WireKind::Match: {
        WireMessage answer;
        answer.kind = WireKind::MatchAck;
        answer.battle = m.battle;
        answer.sender = options_.relay.player;
        answer.nonce = m.nonce;
        const bool waiting = search_ == Search::Waiting || search_ == Search::AwaitingNotice;
        const bool forOurTicket = waiting && !ticketNonce_.empty() && m.nonce == ticketNonce_;
        // A late claim of a ticket taken earlier still meets a player who is
        // looking or waiting again: answering no would send both back to
        // looking, and on a slow relay the next claim can be late too. Not
        // while we claim someone ourselves, who may be saying yes.
        const bool forTakenTicket = (waiting || search_ == Search::Scanning) && !takenNonce_.empty() &&
                                    m.nonce == takenNonce_ && nowMs() - takenSinceMs_ <= options_.lateClaimAcceptMs;
        // Copies of the claim we said yes to are answered yes again.
        const bool sameBattle = battle_ && battle_->battleId == m.battle && battle_->opponent == m.sender;
        answer.ok = sameBattle || (wantOpponent_ && (forOurTicket || forTakenTicket));
        sendWire(matchSubject(options_.relay.player, m.sender), answer);
        if (answer.ok && !sameBattle) {
            if (forTakenTicket) {
                log("a late claim from " + m.sender + " of a ticket taken earlier; said yes");
                // The ticket we have put up since comes out of the lobby. If
                // that fails it was claimed too, and that claim is answered no.
                if (search_ == Search::Waiting) freeSlot(waitSlot_, waitRevision_);
            }
            search_ = Search::Off;
            wantOpponent_ = false;
            beginBattle(m.battle, m.sender);
        }
        break;
    }
    case WireKind::MatchAck:
        if (search_ == Search::Claiming && m.sender == claimedPlayer_ && m.nonce == claimedNonce_ &&
            m.battle == claimBattleId_) {
            if (m.ok) {
                search_ = Search::Off;
                wantOpponent_ = false;
                beginBattle(claimBattleId_, claimedPlayer_);
            } else {
                log("the claimed player " + claimedPlayer_ + " had stopped waiting");
                search_ = Search::Scanning;
                nextSearchStepMs_ = 0;
            }
        }
        break;
    case WireKind::Game: {
        if (!inbox_) {
            ++dropped_;
            break;
        }
        const std::string& opponent = inbox_->opponent();
        // Every copy of our opponent's message is acknowledged, so that its
        // sender stops resending even when the copy is a duplicate.
        if (m.battle == inbox_->battleId() && m.sender == opponent) {
            WireMessage ack;
            ack.kind = WireKind::Ack;
            ack.battle = m.battle;
            ack.sender = options_.relay.player;
            ack.seq = m.seq;
            sendWire(battleSubject(options_.relay.player, opponent, m.battle), ack);
            lastHeardMs_ = nowMs();
        }
        Verdict verdict = inbox_->accept(m, subjectSender, sinceBattleStartMs());
        if (verdict == Verdict::Deliver) {
            BattleEvent event = makeEvent(BattleEvent::Kind::Received, m.text);
            event.sentWallMs = m.wallMs;
            event.receivedWallMs = incoming.receivedWallMs;
            emit(std::move(event));
        } else {
            ++dropped_;
            if (verdict != Verdict::Duplicate) {
                log(std::string("dropped \"") + m.text + "\" from " + m.sender + ": " + verdictName(verdict));
                emit(makeEvent(BattleEvent::Kind::Dropped, verdictName(verdict)));
            }
        }
        break;
    }
    case WireKind::Ack:
        if (battle_ && outbox_ && m.battle == battle_->battleId && m.sender == battle_->opponent) {
            outbox_->acknowledge(m.seq);
            lastHeardMs_ = nowMs();
        }
        break;
    case WireKind::Heartbeat:
        if (battle_ && m.battle == battle_->battleId && m.sender == battle_->opponent) lastHeardMs_ = nowMs();
        break;
    case WireKind::Bye:
        // The opponent's battle is over (its clock or nine finds): its
        // silence from now on is not leaving.
        if (battle_ && m.battle == battle_->battleId && m.sender == battle_->opponent) opponentDone_ = true;
        break;
    }
}

void BattleClient::beginBattle(const std::string& battleId, const std::string& opponent) {
    MatchInfo match{battleId, options_.relay.player, opponent};
    battle_ = match;
    inbox_ = std::make_unique<BattleInbox>(battleId, opponent);
    outbox_ = std::make_unique<BattleOutbox>(battleId, options_.relay.player);
    battleStartMs_ = nowMs();
    lastHeardMs_ = battleStartMs_;
    lastHeartbeatMs_ = 0;
    opponentLeft_ = false;
    opponentDone_ = false;
    reportFiled_ = false;
    ticketNonce_.clear();
    takenNonce_.clear();
    log("matched with " + opponent);
    BattleEvent event = makeEvent(BattleEvent::Kind::Matched);
    event.match = match;
    event.matchMs = nowMs() - searchStartMs_;
    emit(std::move(event));
}

void BattleClient::sendWire(const std::string& subject, const WireMessage& message) {
    const std::string data = encode(message);
    // While the link is down the relay library keeps what is published and
    // sends it after the reconnect; the acknowledgements catch the rest.
    natsConnection_Publish(connection_->nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
}

void BattleClient::sendToOpponent(const WireMessage& message) {
    if (!battle_) return;
    sendWire(battleSubject(battle_->me, battle_->opponent, battle_->battleId), message);
}

void BattleClient::fileReport(const std::string& report) {
    if (!connected_ || !battle_) {
        emit(makeEvent(BattleEvent::Kind::ReportFailed, "no battle on the relay"));
        return;
    }
    reportFiled_ = true;
    windDownSinceMs_ = nowMs();
    // One id per player and battle: the results stream keeps one copy
    // however often a failing relay makes us send it.
    const std::string msgId = battle_->battleId + "-" + battle_->me;
    const std::string subject = resultSubject(battle_->me, battle_->battleId);
    const std::int64_t until = nowMs() + REPORT_RETRY_MS;
    std::string why;
    while (nowMs() < until) {
        jsPubOptions publish;
        jsPubOptions_Init(&publish);
        publish.MsgId = msgId.c_str();
        publish.MaxWait = RELAY_REQUEST_MS;
        jsPubAck* ack = nullptr;
        jsErrCode err = static_cast<jsErrCode>(0);
        natsStatus s = js_Publish(&ack, connection_->js, subject.c_str(), report.data(), static_cast<int>(report.size()),
                                  &publish, &err);
        if (ack) jsPubAck_Destroy(ack);
        if (s == NATS_OK) {
            log("report filed");
            emit(makeEvent(BattleEvent::Kind::ReportStored));
            return;
        }
        why = statusText(s);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    log("report not filed: " + why);
    emit(makeEvent(BattleEvent::Kind::ReportFailed, why));
}

}  // namespace battle
