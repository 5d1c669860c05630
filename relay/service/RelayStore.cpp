/*
 * Keeps short-lived records in two key-value buckets and finished reports in a stream, all on NATS
 * JetStream. open() must succeed before anything else is called, since it sets the context and
 * bucket handles the other methods share. A change runs as a loop in the caller: read() gives a
 * value with its revision, and write() stores the new value only if that revision still stands.
 * fileResult() goes to the stream instead, where a message id keeps repeats out.
 */
#include "relay/service/RelayStore.h"

#include <cstring>

namespace relay {

namespace {

std::string statusText(natsStatus status) {
    std::string text = natsStatus_GetText(status);
    const char* last = nats_GetLastError(nullptr);
    if (last && *last && text != last) text += std::string(": ") + last;
    return text;
}

// Binds to an existing bucket first, so the limits passed here shape only a bucket that this call
// creates.
natsStatus openBucket(kvStore** kv, jsCtx* js, const char* name, int replicas, std::int64_t bytes, std::int64_t ttlMs) {
    if (js_KeyValue(kv, js, name) == NATS_OK) return NATS_OK;
    kvConfig config;
    kvConfig_Init(&config);
    config.Bucket = name;
    config.History = 1;
    config.StorageType = js_FileStorage;
    config.Replicas = replicas;
    config.MaxBytes = bytes;
    config.MaxValueSize = 64 * 1024;
    // JetStream counts ages in nanoseconds: ten minutes come in as 600,000 ms and go out as
    // 600,000,000,000.
    config.TTL = ttlMs * 1000 * 1000;
    natsStatus s = js_CreateKeyValue(kv, js, &config);
    if (s != NATS_OK) s = js_KeyValue(kv, js, name);  // made by another copy at once
    return s;
}

}  // namespace

// The handles may still be null if open() failed part way; the buckets go before the context they
// were made from.
RelayStore::~RelayStore() {
    if (lobby_) kvStore_Destroy(lobby_);
    if (battles_) kvStore_Destroy(battles_);
    if (js_) jsCtx_Destroy(js_);
}

bool RelayStore::open(natsConnection* nc, const StoreLimits& limits, std::string& why) {
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = 2000;
    natsStatus s = natsConnection_JetStream(&js_, nc, &options);
    // Tickets live a few seconds; battles a few minutes after they end.
    if (s == NATS_OK) s = openBucket(&lobby_, js_, LOBBY, limits.replicas, limits.lobbyBytes, 10 * 60 * 1000);
    if (s == NATS_OK) s = openBucket(&battles_, js_, BATTLES, limits.replicas, limits.battleBytes, 30 * 60 * 1000);
    if (s != NATS_OK) {
        why = "the buckets: " + statusText(s);
        return false;
    }
    jsStreamInfo* info = nullptr;
    jsErrCode err = static_cast<jsErrCode>(0);
    // When the stream is already there, s still holds NATS_OK from the buckets and the creation is
    // skipped.
    if (js_GetStreamInfo(&info, js_, RESULTS, nullptr, &err) != NATS_OK) {
        jsStreamConfig config;
        jsStreamConfig_Init(&config);
        const char* subjects[] = {"sharpeyes.results.>"};
        config.Name = RESULTS;
        config.Subjects = subjects;
        config.SubjectsLen = 1;
        config.Storage = js_FileStorage;
        config.Replicas = limits.replicas;
        config.MaxBytes = limits.resultBytes;
        config.MaxMsgSize = 16 * 1024;
        // Once MaxBytes is reached, the oldest reports give way to new ones.
        config.Discard = js_DiscardOld;
        // Ten minutes in nanoseconds; the cast keeps the product from overflowing an int.
        config.Duplicates = static_cast<int64_t>(10) * 60 * 1000 * 1000 * 1000;
        s = js_AddStream(&info, js_, &config, nullptr, &err);
        if (s != NATS_OK) {
            // Made by another copy at once, or not at all.
            if (info) jsStreamInfo_Destroy(info);
            info = nullptr;
            s = js_GetStreamInfo(&info, js_, RESULTS, nullptr, &err);
        }
    }
    if (info) jsStreamInfo_Destroy(info);
    if (s != NATS_OK) {
        why = "the results stream: " + statusText(s);
        return false;
    }
    return true;
}

// Every name other than LOBBY gets the battles bucket.
kvStore* RelayStore::bucket(const char* name) { return std::strcmp(name, LOBBY) == 0 ? lobby_ : battles_; }

// Asks the bucket's backing stream for the last message on the key's subject: key k in SE_LOBBY is
// $KV.SE_LOBBY.k in stream KV_SE_LOBBY. That message's sequence is the revision write() compares.
std::optional<Stored> RelayStore::read(const char* bucketName, const std::string& key) {
    const std::string stream = std::string("KV_") + bucketName;
    const std::string subject = std::string("$KV.") + bucketName + "." + key;
    natsMsg* msg = nullptr;
    jsErrCode err = static_cast<jsErrCode>(0);
    natsStatus s = js_GetLastMsg(&msg, js_, stream.c_str(), subject.c_str(), nullptr, &err);
    // A missing key is an answer, with revision 0, which write() takes as "create"; nullopt means
    // the state is unknown.
    if (s == NATS_NOT_FOUND || err == JSNoMessageFoundErr) return Stored{};
    if (s != NATS_OK) return std::nullopt;
    Stored stored;
    stored.value.assign(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    stored.revision = natsMsg_GetSequence(msg);
    natsMsg_Destroy(msg);
    return stored;
}

// With revision 17 the update succeeds only while 17 is the key's latest. Any failure returns 0, a
// timeout included, so 0 alone doesn't prove that another writer won.
std::uint64_t RelayStore::write(const char* bucketName, const std::string& key, const std::string& value,
                                std::uint64_t revision) {
    std::uint64_t written = 0;
    kvStore* kv = bucket(bucketName);
    natsStatus s = revision == 0 ? kvStore_CreateString(&written, kv, key.c_str(), value.c_str())
                                 : kvStore_UpdateString(&written, kv, key.c_str(), value.c_str(), revision);
    return s == NATS_OK ? written : 0;
}

bool RelayStore::put(const char* bucketName, const std::string& key, const std::string& value) {
    std::uint64_t written = 0;
    return kvStore_PutString(&written, bucket(bucketName), key.c_str(), value.c_str()) == NATS_OK;
}

// A repeat of an id within the stream's ten-minute window is acknowledged but not stored again, so
// retrying after a failure returns true without a second copy.
bool RelayStore::fileResult(const std::string& subject, const std::string& id, const std::string& report) {
    jsPubOptions publish;
    jsPubOptions_Init(&publish);
    publish.MsgId = id.c_str();
    publish.MaxWait = 2000;
    jsPubAck* ack = nullptr;
    jsErrCode err = static_cast<jsErrCode>(0);
    natsStatus s = js_Publish(&ack, js_, subject.c_str(), report.data(), static_cast<int>(report.size()), &publish, &err);
    if (ack) jsPubAck_Destroy(ack);
    return s == NATS_OK;
}

}  // namespace relay
