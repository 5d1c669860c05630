/*
 * Examines the command line options and returns the first problem found as a message for the
 * player. launchProblem() goes from options that exclude one another to the values of single
 * options, using isRelayUrl() and parseSeed() for their form. The level lookup stands last, as it
 * sets the content root and reads the game's content.
 */
#include "desktop/LaunchChecks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "data/GuanKa.h"
#include "desktop/battle/RelaySettings.h"
#include "engine/backend/Runner.h"
#include "engine/base/FileUtils.h"

namespace {

// Tells an option given with an empty value from one not given; valueOf() returns an empty text
// for both.
bool given(const eng::RunOptions& options, const char* name) { return options.extras.count(name) > 0; }

std::string valueOf(const eng::RunOptions& options, const char* name) {
    auto it = options.extras.find(name);
    return it == options.extras.end() ? std::string() : it->second;
}

// The options that start somewhere other than the start menu; --versus
// looks for an opponent from the start menu, so it goes with none of them.
const char* const kStartingPlaces[] = {"--level", "--map", "--minigame"};

}  // namespace

bool isRelayUrl(const std::string& url) {
    std::string rest;
    for (const char* scheme : {"nats://", "tls://"}) {
        if (url.rfind(scheme, 0) == 0) rest = url.substr(std::string(scheme).size());
    }
    if (rest.empty()) return false;
    // The last "@" is taken, so a password may itself contain one.
    const std::size_t at = rest.rfind('@');  // user:password@ is the client's to read
    if (at != std::string::npos) rest = rest.substr(at + 1);
    const std::size_t colon = rest.rfind(':');
    const std::string host = rest.substr(0, colon);
    if (host.empty() || host.find_first_of("/?# ") != std::string::npos) return false;
    // The port may be left out, but a colon with nothing after it is refused below.
    if (colon == std::string::npos) return true;
    const std::string port = rest.substr(colon + 1);
    // At most five digits, so the conversion cannot overflow; 65536 to 99999 are left for the
    // range check.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const long number = std::strtol(port.c_str(), nullptr, 10);
    return number >= 1 && number <= 65535;
}

std::optional<long> parseSeed(const std::string& text) {
    // Signs, spaces and an empty text are refused here, since strtol would accept them. The limit
    // is ten characters, the length of 4294967295, and leading zeros count towards it.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > 4294967295L) return std::nullopt;
    return value;
}

std::string launchProblem(const eng::RunOptions& options) {
    if (given(options, "--versus")) {
        for (const char* place : kStartingPlaces) {
            if (given(options, place))
                return std::string("--versus looks for an opponent from the start menu; it cannot be given with ") +
                       place;
        }
    }
    if (given(options, "--map") && given(options, "--level")) return "--map and --level cannot be given together";
    if (given(options, "--map") && given(options, "--minigame"))
        return "--map and --minigame cannot be given together";

    if (given(options, "--relay")) {
        const std::vector<std::string> servers = battle::splitServerList(valueOf(options, "--relay"));
        if (servers.empty()) return "--relay takes one or more URLs, comma separated";
        // One bad address refuses the whole list, and the message names it.
        for (const std::string& server : servers) {
            if (!isRelayUrl(server))
                return "--relay: \"" + server + "\" is not a relay address (nats://HOST:PORT, port 1-65535)";
        }
    }
    if (given(options, "--relay-settings")) {
        const std::string file = valueOf(options, "--relay-settings");
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) return "--relay-settings: there is no file \"" + file + "\"";
        // A folder passes stat(), so the kind is checked as well.
        if (!S_ISREG(info.st_mode)) return "--relay-settings: \"" + file + "\" is not a file";
    }
    // Tests whether a number came back, not its value, so seed 0 is accepted.
    if (given(options, "--seed") && !parseSeed(valueOf(options, "--seed")))
        return "--seed takes a whole number from 0 to 4294967295, not \"" + valueOf(options, "--seed") + "\"";

    if (given(options, "--level")) {
        // Looked up in the content before the player record is opened, so a
        // wrong id writes nothing.
        if (!options.contentDir.empty()) eng::FileUtils::getInstance().setContentRoot(options.contentDir);
        const std::string id = valueOf(options, "--level");
        // The content root must be set before this lookup, which reads the level table.
        if (!GuanKa::getone(id)) return "there is no level \"" + id + "\"";
    }
    return "";
}
