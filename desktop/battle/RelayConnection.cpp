#include "desktop/battle/RelayConnection.h"

#include <atomic>
#include <map>
#include <mutex>

#include <nats/nats.h>

#include "desktop/battle/BattleClient.h"
#include "desktop/battle/BattleWire.h"

namespace battle {

namespace {

// The relay turns a good key away now and then (one connect in 200 to 300,
// loaded or not): the key's signature of the node's challenge does not
// pass. Each try brings a fresh challenge, and a key the relay really
// refuses is refused again at once, so a few tries cost nothing.
constexpr int CONNECT_TRIES_WITH_KEY = 4;

std::string statusText(natsStatus status) {
    std::string text = natsStatus_GetText(status);
    const char* last = nats_GetLastError(nullptr);
    if (last && *last && text != last) text += std::string(": ") + last;
    return text;
}

// The relay library calls back with a plain pointer; it may still do so for a
// moment after a connection is gone. The callbacks find their sinks through
// this register, which a connection leaves before it is destroyed.
// Sharded so that thousands of clients in one process (the load tool) do not
// all queue on one lock.
constexpr std::size_t REGISTER_SHARDS = 64;
struct Sinks {
    RelayConnection::MessageSink messages;
    RelayConnection::LinkSink link;
};
struct RegisterShard {
    std::mutex mutex;
    std::map<std::uint64_t, Sinks> sinks;
};
RegisterShard& shardOf(std::uint64_t id) {
    static RegisterShard shards[REGISTER_SHARDS];
    return shards[id % REGISTER_SHARDS];
}
std::atomic<std::uint64_t> nextId{1};

void* closureOf(std::uint64_t id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
std::uint64_t idOf(void* closure) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(closure)); }

void onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    std::string subject = natsMsg_GetSubject(msg);
    std::string data(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    RegisterShard& shard = shardOf(idOf(closure));
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.sinks.find(idOf(closure));
    if (it != shard.sinks.end()) it->second.messages(subject, std::move(data), wallClockMs());
}

void onLinkChange(void* closure, bool up) {
    RegisterShard& shard = shardOf(idOf(closure));
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.sinks.find(idOf(closure));
    if (it != shard.sinks.end()) it->second.link(up);
}
void onReconnected(natsConnection*, void* closure) { onLinkChange(closure, true); }
void onDisconnected(natsConnection*, void* closure) { onLinkChange(closure, false); }

}  // namespace

struct RelayConnection::Handle {
    std::uint64_t id = nextId++;
    natsOptions* options = nullptr;
    natsConnection* nc = nullptr;
    natsSubscription* inbox = nullptr;
    std::int64_t droppedSoFar = 0;

    // Undoes a half-made or whole connection, so that it can be made again.
    void close() {
        if (inbox) natsSubscription_Destroy(inbox);
        if (nc) {
            natsConnection_Close(nc);
            natsConnection_Destroy(nc);
        }
        if (options) natsOptions_Destroy(options);
        inbox = nullptr;
        nc = nullptr;
        options = nullptr;
    }
};

RelayConnection::RelayConnection(MessageSink messages, LinkSink link) : handle_(std::make_unique<Handle>()) {
    RegisterShard& shard = shardOf(handle_->id);
    std::lock_guard<std::mutex> lock(shard.mutex);
    shard.sinks[handle_->id] = Sinks{std::move(messages), std::move(link)};
}

RelayConnection::~RelayConnection() {
    {
        // Off the register first, so that no late callback reaches the sinks.
        RegisterShard& shard = shardOf(handle_->id);
        std::lock_guard<std::mutex> lock(shard.mutex);
        shard.sinks.erase(handle_->id);
    }
    handle_->close();
}

bool RelayConnection::isOpen() const { return handle_->inbox != nullptr; }

bool RelayConnection::open(const Options& o, std::string& why) {
    if (isOpen()) return true;
    Handle& h = *handle_;
    h.close();
    const RelaySettings& relay = o.relay;
    if (!isValidPlayerName(relay.player)) {
        why = "no player name in the relay settings";
        return false;
    }
    std::vector<const char*> servers;
    for (const std::string& url : relay.servers) servers.push_back(url.c_str());
    natsStatus s = natsOptions_Create(&h.options);
    if (s == NATS_OK) s = natsOptions_SetServers(h.options, servers.data(), static_cast<int>(servers.size()));
    if (s == NATS_OK) s = natsOptions_SetTimeout(h.options, o.timeoutMs);
    if (s == NATS_OK) s = natsOptions_SetNoRandomize(h.options, !o.randomizeServers);
    if (s == NATS_OK && relay.hasCredentials()) {
        s = natsOptions_SetNKeyFromSeed(h.options, relay.nkey.c_str(), relay.seedFile.c_str());
    }
    if (s == NATS_OK && !relay.caFile.empty()) {
        // The node must show a certificate of our authority for its address.
        s = natsOptions_SetSecure(h.options, true);
        if (s == NATS_OK) s = natsOptions_LoadCATrustedCertificates(h.options, relay.caFile.c_str());
    }
    if (s == NATS_OK) s = natsOptions_SetCustomInboxPrefix(h.options, inboxPrefixFor(relay.player).c_str());
    if (s == NATS_OK) s = natsOptions_SetMaxReconnect(h.options, 100000);
    if (s == NATS_OK) s = natsOptions_SetReconnectWait(h.options, 100);
    if (s == NATS_OK) s = natsOptions_SetReconnectJitter(h.options, 100, 100);
    if (s == NATS_OK) s = natsOptions_SetPingInterval(h.options, 2000);
    if (s == NATS_OK) s = natsOptions_UseGlobalMessageDelivery(h.options, true);
    if (s == NATS_OK) s = natsOptions_SetReconnectedCB(h.options, onReconnected, closureOf(h.id));
    if (s == NATS_OK) s = natsOptions_SetDisconnectedCB(h.options, onDisconnected, closureOf(h.id));
    if (s == NATS_OK && o.eventLoop) {
        const RelayEventLoop& e = *o.eventLoop;
        s = natsOptions_SetEventLoop(h.options, e.loop, e.attach, e.read, e.write, e.detach);
        // Written at once by the loop, with no flushing thread of its own.
        if (s == NATS_OK) s = natsOptions_SetSendAsap(h.options, true);
    }
    if (s != NATS_OK) {
        why = "bad relay options: " + statusText(s);
        h.close();
        return false;
    }
    s = natsConnection_Connect(&h.nc, h.options);
    for (int tries = 1; s == NATS_CONNECTION_AUTH_FAILED && relay.hasCredentials() && tries < CONNECT_TRIES_WITH_KEY;
         ++tries) {
        if (o.log) o.log("the relay turned our key away; trying again");
        s = natsConnection_Connect(&h.nc, h.options);
    }
    if (s != NATS_OK) {
        why = "no relay answers: " + statusText(s);
        h.close();
        return false;
    }
    s = natsConnection_Subscribe(&h.inbox, h.nc, inboxSubjectFor(relay.player).c_str(), onMessage, closureOf(h.id));
    if (s == NATS_OK) s = natsSubscription_SetPendingLimits(h.inbox, o.maxPendingMessages, o.maxPendingBytes);
    if (s == NATS_OK) s = natsConnection_FlushTimeout(h.nc, o.timeoutMs);
    if (s != NATS_OK) {
        why = "the relay does not let us listen: " + statusText(s);
        h.close();
        return false;
    }
    return true;
}

void RelayConnection::publish(const std::string& subject, const std::string& data) {
    // While the link is down the relay library keeps what is published and
    // sends it after the reconnect; the acknowledgements catch the rest.
    if (handle_->nc) natsConnection_Publish(handle_->nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
}

std::int64_t RelayConnection::takeDroppedCount() {
    if (!handle_->inbox) return 0;
    int64_t dropped = 0;
    if (natsSubscription_GetDropped(handle_->inbox, &dropped) != NATS_OK) return 0;
    const std::int64_t fresh = dropped - handle_->droppedSoFar;
    handle_->droppedSoFar = dropped;
    return fresh;
}

}  // namespace battle
