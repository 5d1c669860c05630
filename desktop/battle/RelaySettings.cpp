/*
 * Reads the settings file line by line into a RelaySettings that starts out with the defaults, so
 * a key left out keeps its default. The first bad line ends the reading with its path and line
 * number in the error, and nothing read so far is returned. The server list is split separately
 * and checked once the whole file is read.
 */
#include "desktop/battle/RelaySettings.h"

#include <fstream>

#include "desktop/battle/BattleWire.h"

namespace battle {

namespace {
std::string trim(const std::string& text) {
    const char* space = " \t\r\n";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}
}  // namespace

std::vector<std::string> splitServerList(const std::string& list) {
    std::vector<std::string> servers;
    std::size_t start = 0;
    // With <=, a list ending in a comma still ends cleanly: for "a," start becomes 2, the size, so
    // the last piece is empty and skipped.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string piece = trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!piece.empty()) servers.push_back(piece);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return servers;
}

std::optional<RelaySettings> readRelaySettings(const std::string& path, std::string& error) {
    RelaySettings settings;
    std::ifstream in(path);
    if (!in) return settings;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        line = trim(line);
        // A '#' counts only at the start of a line; after a value it is part of that value.
        if (line.empty() || line[0] == '#') continue;
        // Split at the first '=', so a value may hold more of them.
        std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            error = path + ":" + std::to_string(lineNumber) + ": expected key = value";
            return std::nullopt;
        }
        std::string key = trim(line.substr(0, equals));
        std::string value = trim(line.substr(equals + 1));
        if (key == "relay") {
            // Replaces the whole list, the default included; of several such lines the last one
            // counts.
            settings.servers = splitServerList(value);
        } else if (key == "player") {
            if (!isValidPlayerName(value)) {
                error = path + ":" + std::to_string(lineNumber) + ": a player name is 1-32 of a-z, 0-9, _ and -";
                return std::nullopt;
            }
            settings.player = value;
        } else if (key == "nkey") {
            settings.nkey = value;
        } else if (key == "seed_file") {
            settings.seedFile = value;
        } else if (key == "ca_file") {
            settings.caFile = value;
        } else if (key == "replicas") {
            // Written by older relays, when players made the lobby.
        } else {
            error = path + ":" + std::to_string(lineNumber) + ": unknown setting \"" + key + "\"";
            return std::nullopt;
        }
    }
    // Without a relay line the default server remains, so this catches a line that names none,
    // such as "relay = ,".
    if (settings.servers.empty()) {
        error = path + ": the relay list is empty";
        return std::nullopt;
    }
    return settings;
}

}  // namespace battle
