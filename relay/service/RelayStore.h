#pragma once
// The relay's own JetStream storage as the services use it: the lobby and
// battle buckets and the results stream, made at start with their limits
// (file-backed, replicated on a cluster), and read and written with
// compare-and-set. Reads go to each bucket's leader, never a replica that
// may be a moment behind.

#include <cstdint>
#include <optional>
#include <string>

#include <nats/nats.h>

namespace relay {

struct StoreLimits {
    int replicas = 1;
    std::int64_t lobbyBytes = 16 * 1024 * 1024;
    std::int64_t battleBytes = 256 * 1024 * 1024;
    std::int64_t resultBytes = 1024LL * 1024 * 1024;
};

struct Stored {
    std::string value;
    std::uint64_t revision = 0;  // 0: nothing stored under the key
};

class RelayStore {
public:
    static constexpr const char* LOBBY = "SE_LOBBY";
    static constexpr const char* BATTLES = "SE_BATTLES";
    static constexpr const char* RESULTS = "SE_RESULTS";

    RelayStore() = default;
    ~RelayStore();
    RelayStore(const RelayStore&) = delete;
    RelayStore& operator=(const RelayStore&) = delete;

    // Makes (or binds) the buckets and the stream; false with why.
    bool open(natsConnection* nc, const StoreLimits& limits, std::string& why);

    // Nothing when the bucket did not answer.
    std::optional<Stored> read(const char* bucket, const std::string& key);
    // Writes `value` if the key is still at `revision` (0: not there yet);
    // the new revision, or 0 when somebody wrote first.
    std::uint64_t write(const char* bucket, const std::string& key, const std::string& value, std::uint64_t revision);
    // Writes `value` whatever the key held.
    bool put(const char* bucket, const std::string& key, const std::string& value);
    // Files a battle's report once however often it is filed (the id).
    bool fileResult(const std::string& subject, const std::string& id, const std::string& report);

private:
    kvStore* bucket(const char* name);

    jsCtx* js_ = nullptr;
    kvStore* lobby_ = nullptr;
    kvStore* battles_ = nullptr;
};

}  // namespace relay
