#pragma once
// Where the battle relay is and who this player is on it, read from the
// player's settings file (written by scripts/relay; "key = value" lines, '#'
// comments). The player's secret stays in the seed file the settings name;
// nothing of it is ever logged.

#include <optional>
#include <string>
#include <vector>

namespace battle {

inline constexpr const char* DEFAULT_RELAY_URL = "nats://127.0.0.1:4222";

struct RelaySettings {
    std::vector<std::string> servers{DEFAULT_RELAY_URL};
    std::string player;    // this player's name on the relay
    std::string nkey;      // the player's public key
    std::string seedFile;  // the file holding the player's secret seed
    // The certificate authority the relay's nodes are signed by; set, the
    // client speaks TLS and refuses a node it does not vouch for.
    std::string caFile;

    bool hasCredentials() const { return !player.empty() && !nkey.empty() && !seedFile.empty(); }
};

// "URL[,URL…]"; empty pieces are skipped.
std::vector<std::string> splitServerList(const std::string& list);

// The settings in `path`. A missing file gives the defaults (no credentials);
// a malformed one gives nothing and says why in `error`.
std::optional<RelaySettings> readRelaySettings(const std::string& path, std::string& error);

}  // namespace battle
