#pragma once
// A battle relay of its own for one test: one node or a three-node cluster on
// free loopback ports, started with scripts/relay in a fresh folder and
// stopped (with everything in the folder) when the object goes.

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/battle/RelaySettings.h"

class LocalRelay {
public:
    struct Options {
        bool tls = false;
        bool websocket = false;
        int maxConnections = 0;  // 0: the script's own
    };
    LocalRelay(bool cluster, const std::vector<std::string>& players) : LocalRelay(cluster, players, Options{}) {}
    LocalRelay(bool cluster, const std::vector<std::string>& players, const Options& options) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sharpeyes-relay-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        std::string command = std::string(SHARPEYES_SOURCE_DIR) + "/scripts/relay --dir " + dir_ + " --port 0" +
                              " --service " + SHARPEYES_BATTLERELAY;
        if (cluster) command += " --cluster";
        if (options.tls) command += " --tls";
        if (options.websocket) command += " --websocket";
        if (options.maxConnections) command += " --max-connections " + std::to_string(options.maxConnections);
        for (const std::string& p : players) command += " --player " + p;
        command += " > " + dir_ + "/start.log 2>&1";
        started_ = std::system(command.c_str()) == 0;
        if (started_) {
            std::ifstream in(dir_ + "/relay.json");
            nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
            if (!state.is_discarded()) {
                const std::string scheme = options.tls ? "tls" : "nats";
                for (const auto& node : state["nodes"]) {
                    pids_.push_back(node["pid"].get<int>());
                    urls_.push_back(scheme + "://127.0.0.1:" + std::to_string(node["client_port"].get<int>()));
                    wsPorts_.push_back(node.value("ws_port", 0));
                    servicePids_.push_back(node.value("service_pid", 0));
                }
                servicePublic_ = state.value("service", "");
            }
        }
    }
    ~LocalRelay() {
        std::system((std::string(SHARPEYES_SOURCE_DIR) + "/scripts/relay --stop --dir " + dir_ + " > /dev/null 2>&1").c_str());
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    LocalRelay(const LocalRelay&) = delete;
    LocalRelay& operator=(const LocalRelay&) = delete;

    bool started() const { return started_ && !urls_.empty(); }
    std::string startLog() const {
        std::ifstream in(dir_ + "/start.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What the services beside a node said (shown when a test fails).
    std::string serviceLog(std::size_t index = 0) const {
        std::ifstream in(dir_ + "/node" + std::to_string(index + 1) + "/service.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The services beside a node die the hard way.
    void killServices(std::size_t index) {
        if (index < servicePids_.size()) kill(servicePids_[index], SIGKILL);
    }
    const std::vector<std::string>& urls() const { return urls_; }
    std::string settingsPath(const std::string& player) const { return dir_ + "/players/" + player + ".conf"; }
    battle::RelaySettings settings(const std::string& player) const {
        std::string error;
        return battle::readRelaySettings(settingsPath(player), error).value_or(battle::RelaySettings{});
    }
    // A node dies the hard way, as a crashed machine would.
    void killNode(std::size_t index) {
        if (index < pids_.size()) kill(pids_[index], SIGKILL);
    }
    int pid(std::size_t index) const { return pids_.at(index); }
    int webSocketPort(std::size_t index) const { return wsPorts_.at(index); }
    // The relay's own services' key, for a test that reads what they keep.
    battle::RelaySettings serviceSettings() const {
        battle::RelaySettings s;
        s.servers = urls_;
        s.player = "service";
        s.nkey = servicePublic_;
        s.seedFile = dir_ + "/service.nk";
        if (!urls_.empty() && urls_[0].rfind("tls://", 0) == 0) s.caFile = dir_ + "/tls/ca.pem";
        return s;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    bool started_ = false;
    std::vector<int> pids_;
    std::vector<std::string> urls_;
    std::vector<int> wsPorts_;
    std::vector<int> servicePids_;
    std::string servicePublic_;
};

// Waits (bounded) until `done` holds, checking every few milliseconds.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    // The steady clock keeps the timeout right when the system time is changed.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look catches a condition that came true during the final sleep, and gives a timeout
    // of 0 exactly one check.
    return done();
}
