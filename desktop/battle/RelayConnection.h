#pragma once
// One player's connection to the relay: opens it (the key, TLS, the node
// list), listens on the player's own subjects and publishes. What arrives
// and whether the link is up are passed to the sinks, on the relay
// library's threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/battle/RelaySettings.h"

namespace battle {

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
