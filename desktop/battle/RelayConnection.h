#pragma once
// One player's connection to the relay: opens it (the key, TLS, the node
// list), listens on the player's own subjects and publishes. What arrives
// and whether the link is up are passed to the sinks, on the relay
// library's threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nats/nats.h>

#include "desktop/battle/RelaySettings.h"

namespace battle {

// An event loop of the owner's that serves connections instead of a reading
// thread each (the load tool's thousands of clients): the loop and the
// relay library's adapter for it.
struct RelayEventLoop {
    void* loop = nullptr;
    natsEvLoop_Attach attach = nullptr;
    natsEvLoop_ReadAddRemove read = nullptr;
    natsEvLoop_WriteAddRemove write = nullptr;
    natsEvLoop_Detach detach = nullptr;
};

class RelayConnection {
public:
    using MessageSink = std::function<void(const std::string& subject, std::string data, std::int64_t atWallMs)>;
    using LinkSink = std::function<void(bool up)>;

    struct Options {
        RelaySettings relay;
        std::int64_t timeoutMs = 2000;
        bool randomizeServers = true;
        // Messages the library holds for us before it drops (a flood
        // addressed to this player must not grow the game).
        int maxPendingMessages = 512;
        int maxPendingBytes = 256 * 1024;
        const RelayEventLoop* eventLoop = nullptr;  // none: a reading thread of its own
        std::function<void(const std::string&)> log;
    };

    RelayConnection(MessageSink messages, LinkSink link);
    ~RelayConnection();
    RelayConnection(const RelayConnection&) = delete;
    RelayConnection& operator=(const RelayConnection&) = delete;

    // Opens the connection; an open one is left as it is. False, with
    // `why`, when no node takes us; a later call tries afresh.
    bool open(const Options& options, std::string& why);
    bool isOpen() const;
    void publish(const std::string& subject, const std::string& data);
    // Messages the library dropped for us since the last call.
    std::int64_t takeDroppedCount();

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

}  // namespace battle
