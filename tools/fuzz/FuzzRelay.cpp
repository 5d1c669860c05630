// What comes from the battle relay and the player's relay settings: every
// input is read both as a relay message (BattleWire decode) and as a
// settings file (readRelaySettings).
//
// A message that decodes must come back the same through encode and decode;
// settings that read must name at least one relay, a valid player or none,
// and one or three copies.

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzTarget.h"
#include "desktop/battle/BattleWire.h"
#include "desktop/battle/RelaySettings.h"

namespace {

bool sameMessage(const battle::WireMessage& a, const battle::WireMessage& b) {
    return a.kind == b.kind && a.battle == b.battle && a.sender == b.sender && a.seq == b.seq && a.text == b.text &&
           a.battleMs == b.battleMs && a.wallMs == b.wallMs && a.ok == b.ok && a.nonce == b.nonce;
}

void checkWire(const std::string& text) {
    std::optional<battle::WireMessage> message = battle::decode(text);
    if (!message) return;
    std::optional<battle::WireMessage> again = battle::decode(battle::encode(*message));
    if (!again || !sameMessage(*message, *again)) std::abort();
}

void checkSettings(const std::string& text) {
    static const std::string path = "/tmp/sharpeyes-fuzz-relay-" + std::to_string(getpid()) + ".conf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::string error;
    std::optional<battle::RelaySettings> settings = battle::readRelaySettings(path, error);
    if (!settings) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    if (settings->servers.empty()) std::abort();
    if (!settings->player.empty() && !battle::isValidPlayerName(settings->player)) std::abort();
    if (settings->replicas != 1 && settings->replicas != 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    checkWire(text);
    checkSettings(text);
    return 0;
}
