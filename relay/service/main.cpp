// battlerelay: the relay's own services beside a node: the match-maker and
// the referee (see docs/battle-relay.md). scripts/relay starts one beside
// every node; any number of copies share the work.
//
//   battlerelay --server URLS --nkey PUBLIC --seed FILE [--ca FILE] [--replicas N] [--node NAME]
//   battlerelay --probe --server URL --nkey PUBLIC --seed FILE [--ca FILE] [--timeout S]
//
// The probe asks the match-maker through that node whether it answers and
// exits 0 when it does (1 when it did not within the time).
//
// Every copy referees (a queue group shares the battle messages). One copy
// at a time makes matches: the one beside the node that leads the lobby's
// bucket, on one thread, so that no two writes to the lobby ever race (the
// relay version here can let two compare-and-sets on one key through at
// once). The others stand by, and when the active copy falls silent they
// have the lobby's leadership moved to another node.

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nats/nats.h>

#include "desktop/battle/BattleClient.h"
#include "desktop/battle/RelaySettings.h"
#include "relay/service/Matchmaker.h"
#include "relay/service/Referee.h"
#include "relay/service/RelayStore.h"

namespace {

constexpr const char* PING_SUBJECT = "sharpeyes.relay.ping";
constexpr const char* ACTIVE_SUBJECT = "sharpeyes.relay.active";
constexpr int REFEREE_WORKERS = 16;
// Messages waiting for a worker beyond this are dropped (a flood).
constexpr std::size_t MAX_QUEUED = 50000;
// A request to the match-maker is a hundred bytes; a game asks once a
// second, or twice as it cancels. More is dropped before it takes a place.
constexpr std::size_t MAX_REQUEST_BODY = 256;
constexpr int MAX_REQUESTS_PER_SECOND = 5;
// The active match-maker says so this often; silent this long, it is gone.
constexpr std::int64_t ACTIVE_BEAT_MS = 500;
constexpr std::int64_t ACTIVE_SILENT_MS = 5000;

std::atomic<bool> stopping{false};
void onSignal(int) { stopping = true; }

struct Args {
    std::string servers;
    std::string nkey;
    std::string seed;
    std::string ca;
    int replicas = 1;
    std::string node;  // the node's server_name, beside which this copy runs
    bool probe = false;
    double timeout = 20;
};

void say(const std::string& line) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::fprintf(stderr, "%s battlerelay: %s\n", stamp, line.c_str());
    std::fflush(stderr);
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--server") a.servers = value();
        else if (arg == "--nkey") a.nkey = value();
        else if (arg == "--seed") a.seed = value();
        else if (arg == "--ca") a.ca = value();
        else if (arg == "--replicas") a.replicas = std::atoi(value().c_str());
        else if (arg == "--node") a.node = value();
        else if (arg == "--timeout") a.timeout = std::atof(value().c_str());
        else if (arg == "--probe") a.probe = true;
        else {
            std::fprintf(stderr, "battlerelay: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    if (a.servers.empty() || a.nkey.empty() || a.seed.empty() || a.replicas < 1) {
        std::fprintf(stderr, "usage: battlerelay [--probe] --server URLS --nkey PUBLIC --seed FILE [--ca FILE] [--replicas N]\n");
        return false;
    }
    return true;
}

natsStatus connectTo(const Args& a, natsConnection** nc, bool keepTrying) {
    natsOptions* opts = nullptr;
    natsStatus s = natsOptions_Create(&opts);
    std::vector<std::string> urls = battle::splitServerList(a.servers);
    std::vector<const char*> servers;
    for (const auto& u : urls) servers.push_back(u.c_str());
    if (s == NATS_OK) s = natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
    if (s == NATS_OK) s = natsOptions_SetNKeyFromSeed(opts, a.nkey.c_str(), a.seed.c_str());
    if (s == NATS_OK && !a.ca.empty()) {
        s = natsOptions_SetSecure(opts, true);
        if (s == NATS_OK) s = natsOptions_LoadCATrustedCertificates(opts, a.ca.c_str());
    }
    if (s == NATS_OK) s = natsOptions_SetMaxReconnect(opts, keepTrying ? -1 : 0);
    if (s == NATS_OK) s = natsOptions_SetReconnectWait(opts, 200);
    if (s == NATS_OK) s = natsOptions_SetRetryOnFailedConnect(opts, keepTrying, nullptr, nullptr);
    if (s == NATS_OK) s = natsOptions_SetTimeout(opts, 2000);
    if (s == NATS_OK) s = natsConnection_Connect(nc, opts);
    natsOptions_Destroy(opts);
    return s;
}

// The probe: one request to the match-maker through the given node.
int probe(const Args& a) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(a.timeout * 1000));
    while (std::chrono::steady_clock::now() < until) {
        natsConnection* nc = nullptr;
        if (connectTo(a, &nc, false) == NATS_OK) {
            natsMsg* reply = nullptr;
            natsStatus s = natsConnection_RequestString(&reply, nc, PING_SUBJECT, "ping", 1000);
            if (reply) natsMsg_Destroy(reply);
            natsConnection_Destroy(nc);
            if (s == NATS_OK) return 0;
        } else if (nc) {
            natsConnection_Destroy(nc);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "battlerelay: the match-maker did not answer through %s\n", a.servers.c_str());
    return 1;
}

// A message taken off the relay, waiting for a worker.
struct Job {
    enum class To { Matchmaker, Referee, Ping } to;
    std::string player;
    std::string body;
    std::string reply;
};

// Workers, each with its own queue: one player's messages always go to the
// same worker, so they are ruled on in the order they came.
class Workers {
public:
    Workers(int count, std::function<void(const Job&)> work)
        : work_(std::move(work)), queues_(static_cast<std::size_t>(count)) {
        for (int i = 0; i < count; ++i) threads_.emplace_back([this, i] { run(queues_[static_cast<std::size_t>(i)]); });
    }
    ~Workers() {
        for (Queue& q : queues_) {
            std::lock_guard<std::mutex> lock(q.mutex);
            q.stopping = true;
            q.wake.notify_one();
        }
        for (auto& t : threads_) t.join();
    }
    bool add(Job job) {
        Queue& q = queues_[std::hash<std::string>{}(job.player) % queues_.size()];
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.jobs.size() >= MAX_QUEUED / queues_.size()) return false;
        q.jobs.push_back(std::move(job));
        q.wake.notify_one();
        return true;
    }

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        bool stopping = false;
    };
    void run(Queue& q) {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(q.mutex);
                q.wake.wait(lock, [&] { return q.stopping || !q.jobs.empty(); });
                if (q.stopping) return;
                job = std::move(q.jobs.front());
                q.jobs.pop_front();
            }
            work_(job);
        }
    }
    std::function<void(const Job&)> work_;
    std::vector<Queue> queues_;
    std::vector<std::thread> threads_;
};

struct Service {
    natsConnection* nc = nullptr;
    relay::RelayStore store;
    std::unique_ptr<relay::Matchmaker> matchmaker;
    std::unique_ptr<relay::Referee> referee;
    std::unique_ptr<Workers> matchmaking;  // one thread
    std::unique_ptr<Workers> refereeing;
    std::atomic<std::uint64_t> overflow{0};
    std::atomic<bool> active{false};
    std::atomic<std::int64_t> activeHeardMs{0};
    std::atomic<bool> beatHeard{false};
    // Requests to the match-maker waiting for its thread, by body: a player
    // kept waiting asks again every second, and the copies of one request
    // must not pile up behind a rush.
    std::mutex queuedMutex;
    std::set<std::string> queuedRequests;
    std::map<std::string, std::pair<std::int64_t, int>> requestRates;  // player -> (second began, requests)

    void publish(const std::string& subject, const std::string& data) {
        natsConnection_Publish(nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
    }
    void work(const Job& job) {
        const std::int64_t now = battle::wallClockMs();
        switch (job.to) {
        case Job::To::Matchmaker: {
            std::lock_guard<std::mutex> lock(queuedMutex);
            queuedRequests.erase(job.player + " " + job.body);
        }
            if (!active) break;  // the active copy has it too
            if (auto m = battle::decode(job.body)) matchmaker->hear(job.player, *m, now);
            break;
        case Job::To::Referee: referee->hear(job.player, job.body, now); break;
        case Job::To::Ping:
            // Ready when some copy makes matches and the lobby answers.
            if (!job.reply.empty() && (active || beatHeard) && matchmaker->lobbyAnswers()) publish(job.reply, "pong");
            break;
        }
    }
};

void onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    auto* service = static_cast<Service*>(closure);
    const std::string subject = natsMsg_GetSubject(msg);
    Job job;
    job.body.assign(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    if (subject == PING_SUBJECT) {
        job.to = Job::To::Ping;
        job.player = "ping";
        if (const char* reply = natsMsg_GetReply(msg)) job.reply = reply;
    } else {
        job.player = battle::playerOfServiceSubject(subject);
        job.to = subject.rfind("sharpeyes.match.", 0) == 0 ? Job::To::Matchmaker : Job::To::Referee;
    }
    natsMsg_Destroy(msg);
    if (job.player.empty()) return;
    if (job.to != Job::To::Matchmaker) {
        Workers& workers = job.to == Job::To::Referee ? *service->refereeing : *service->matchmaking;
        if (!workers.add(std::move(job))) ++service->overflow;
        return;
    }
    if (job.body.size() > MAX_REQUEST_BODY) return;
    const std::string key = job.player + " " + job.body;
    {
        std::lock_guard<std::mutex> lock(service->queuedMutex);
        const std::int64_t now = battle::wallClockMs();
        if (service->requestRates.size() > 100000) service->requestRates.clear();  // bounded
        auto& [since, count] = service->requestRates[job.player];
        if (now - since >= 1000) {
            since = now;
            count = 0;
        }
        if (++count > MAX_REQUESTS_PER_SECOND) return;
        if (!service->queuedRequests.insert(key).second) return;  // already waiting
    }
    if (!service->matchmaking->add(std::move(job))) {
        ++service->overflow;
        std::lock_guard<std::mutex> lock(service->queuedMutex);
        service->queuedRequests.erase(key);
    }
}

void onActiveBeat(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    natsMsg_Destroy(msg);
    auto* service = static_cast<Service*>(closure);
    service->activeHeardMs = battle::wallClockMs();
    service->beatHeard = true;
}

// Whether this copy's node leads the lobby's bucket (a single node always
// does); nothing when the relay did not say.
std::optional<bool> leadsTheLobby(Service& service, const std::string& node) {
    jsCtx* js = nullptr;
    if (natsConnection_JetStream(&js, service.nc, nullptr) != NATS_OK) return std::nullopt;
    jsStreamInfo* info = nullptr;
    jsErrCode err = static_cast<jsErrCode>(0);
    std::optional<bool> leads;
    if (js_GetStreamInfo(&info, js, "KV_SE_LOBBY", nullptr, &err) == NATS_OK) {
        // No leader at all (an election): nobody makes matches meanwhile.
        leads = !info->Cluster || node.empty() || (info->Cluster->Leader && node == info->Cluster->Leader);
        jsStreamInfo_Destroy(info);
    }
    jsCtx_Destroy(js);
    return leads;
}

// Once a beat: take up match-making, say so, or move the lobby's leadership
// away from a node whose copy has gone silent.
void watchMatchmaking(Service& service, const std::string& node, std::int64_t& lastStepDownMs) {
    const std::optional<bool> answer = leadsTheLobby(service, node);
    const std::int64_t now = battle::wallClockMs();
    const bool leads = answer.value_or(service.active.load());  // a busy relay changes nothing
    if (leads != service.active.load()) say(leads ? "making matches (this node leads the lobby)" : "standing by");
    service.active = leads;
    if (leads) return;
    if (answer && now - service.activeHeardMs.load() > ACTIVE_SILENT_MS && now - lastStepDownMs > 3 * ACTIVE_SILENT_MS) {
        say("the match-maker beside the lobby's leader is silent; moving the lobby");
        natsMsg* reply = nullptr;
        natsConnection_RequestString(&reply, service.nc, "$JS.API.STREAM.LEADER.STEPDOWN.KV_SE_LOBBY", "", 2000);
        if (reply) natsMsg_Destroy(reply);
        lastStepDownMs = now;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) return 2;
    if (args.probe) return probe(args);

    signal(SIGTERM, onSignal);
    signal(SIGINT, onSignal);
    Service service;
    natsStatus s = connectTo(args, &service.nc, true);
    if (s != NATS_OK && s != NATS_NOT_YET_CONNECTED) {
        say(std::string("cannot connect: ") + natsStatus_GetText(s));
        return 1;
    }
    relay::StoreLimits limits;
    limits.replicas = args.replicas;
    std::string why;
    // The node's JetStream may still be electing its leaders.
    while (!stopping && !service.store.open(service.nc, limits, why)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (stopping) return 0;
    auto publish = [&service](const std::string& subject, const std::string& data) { service.publish(subject, data); };
    service.matchmaker = std::make_unique<relay::Matchmaker>(service.store, publish, say);
    service.referee = std::make_unique<relay::Referee>(service.store, publish, say);
    auto work = [&service](const Job& job) { service.work(job); };
    service.matchmaking = std::make_unique<Workers>(1, work);
    service.refereeing = std::make_unique<Workers>(REFEREE_WORKERS, work);
    service.activeHeardMs = battle::wallClockMs();

    // Every copy hears every request to the match-maker; only the active one answers.
    natsSubscription* subs[4] = {};
    s = natsConnection_Subscribe(&subs[0], service.nc, "sharpeyes.match.*", onMessage, &service);
    if (s == NATS_OK) s = natsConnection_QueueSubscribe(&subs[1], service.nc, "sharpeyes.ref.*", "referee", onMessage, &service);
    if (s == NATS_OK) s = natsConnection_QueueSubscribe(&subs[2], service.nc, PING_SUBJECT, "ping", onMessage, &service);
    if (s == NATS_OK) s = natsConnection_Subscribe(&subs[3], service.nc, ACTIVE_SUBJECT, onActiveBeat, &service);
    for (natsSubscription* sub : subs) {
        if (sub) natsSubscription_SetPendingLimits(sub, 100000, 64 * 1024 * 1024);
    }
    if (s != NATS_OK) {
        say(std::string("cannot listen: ") + natsStatus_GetText(s));
        return 1;
    }
    say("match-maker and referee ready");
    // Its own thread: filing reports must not hold up the beat.
    std::thread watcher([&service, &args] {
        std::int64_t lastStepDownMs = 0;
        while (!stopping) {
            watchMatchmaking(service, args.node, lastStepDownMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(ACTIVE_BEAT_MS));
        }
    });
    // The active copy's beat, on a thread of its own: a slow answer about
    // the lobby's leader must not make it look silent.
    std::thread beat([&service, &args] {
        while (!stopping) {
            if (service.active) natsConnection_PublishString(service.nc, ACTIVE_SUBJECT, args.node.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(ACTIVE_BEAT_MS));
        }
    });
    std::uint64_t reportedOverflow = 0;
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        service.referee->sweep(battle::wallClockMs());
        if (service.overflow > reportedOverflow) {
            say("dropped " + std::to_string(service.overflow - reportedOverflow) + " message(s): more than the workers take");
            reportedOverflow = service.overflow;
        }
    }
    watcher.join();
    beat.join();
    for (natsSubscription* sub : subs) {
        if (sub) natsSubscription_Destroy(sub);
    }
    service.matchmaking.reset();
    service.refereeing.reset();
    natsConnection_Close(service.nc);
    natsConnection_Destroy(service.nc);
    say("stopped");
    return 0;
}
