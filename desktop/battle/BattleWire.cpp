/*
 * Turns battle messages into JSON text and back, and builds and parses the relay subjects they
 * travel on. encode() and decode() mirror each other: three fields are common to every message and
 * the rest depend on its kind, so a field added on one side must be added on the other. The
 * subject builders share one prefix, which senderOfSubject() strips to recover the sending player.
 */
#include "desktop/battle/BattleWire.h"

#include <random>

#include <nlohmann/json.hpp>

namespace battle {

namespace {

const char* kindName(WireKind kind) {
    switch (kind) {
    case WireKind::Match: return "match";
    case WireKind::MatchAck: return "matchack";
    case WireKind::Game: return "game";
    case WireKind::Ack: return "ack";
    case WireKind::Heartbeat: return "hb";
    case WireKind::Bye: return "bye";
    }
    return "";
}

// Searches by kindName(), so both directions use the same spelling. A new kind must join this list
// too, or decode() rejects it.
std::optional<WireKind> kindFromName(const std::string& name) {
    for (WireKind kind : {WireKind::Match, WireKind::MatchAck, WireKind::Game, WireKind::Ack,
                          WireKind::Heartbeat, WireKind::Bye}) {
        if (name == kindName(kind)) return kind;
    }
    return std::nullopt;
}

constexpr const char* PREFIX = "sharpeyes.from.";

}  // namespace

std::string encode(const WireMessage& m) {
    nlohmann::json j = {{"k", kindName(m.kind)}, {"b", m.battle}, {"s", m.sender}};
    switch (m.kind) {
    case WireKind::Game:
        j["q"] = m.seq;
        j["c"] = m.text;
        j["t"] = m.battleMs;
        j["w"] = m.wallMs;
        break;
    case WireKind::Ack: j["q"] = m.seq; break;
    case WireKind::Match: j["n"] = m.nonce; break;
    case WireKind::MatchAck:
        j["n"] = m.nonce;
        j["ok"] = m.ok;
        break;
    case WireKind::Heartbeat:
    case WireKind::Bye: break;
    }
    // Strings must be valid UTF-8, because dump() throws on other bytes.
    return j.dump();
}

std::optional<WireMessage> decode(const std::string& text) {
    // Anything may arrive from the network: a parse failure or a field of the
    // wrong type is simply not a message.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off in parse(), bad JSON comes back as a discarded value.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto str = [&j](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto kindText = str("k");
    auto battleId = str("b");
    auto sender = str("s");
    if (!kindText || !battleId || !sender) return std::nullopt;
    auto kind = kindFromName(*kindText);
    if (!kind) return std::nullopt;
    WireMessage m;
    m.kind = *kind;
    m.battle = *battleId;
    m.sender = *sender;
    // Converts to the type of the field it fills. A number written as 5.0 is a float to the parser
    // and is refused.
    auto integer = [&j](const char* key, auto& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<std::remove_reference_t<decltype(out)>>();
        return true;
    };
    switch (m.kind) {
    case WireKind::Game: {
        auto code = str("c");
        if (!code || !integer("q", m.seq) || !integer("t", m.battleMs) || !integer("w", m.wallMs)) return std::nullopt;
        m.text = *code;
        break;
    }
    case WireKind::Ack:
        if (!integer("q", m.seq)) return std::nullopt;
        break;
    case WireKind::Match:
    case WireKind::MatchAck: {
        auto nonce = str("n");
        if (!nonce) return std::nullopt;
        m.nonce = *nonce;
        if (m.kind == WireKind::MatchAck) {
            auto it = j.find("ok");
            if (it == j.end() || !it->is_boolean()) return std::nullopt;
            m.ok = it->get<bool>();
        }
        break;
    }
    case WireKind::Heartbeat:
    case WireKind::Bye: break;
    }
    return m;
}

// Leaving out dots, wildcards and spaces keeps a name to one subject token, on which
// senderOfSubject() relies.
bool isValidPlayerName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string battleSubject(const std::string& from, const std::string& to, const std::string& battleId) {
    return PREFIX + from + ".to." + to + ".b." + battleId;
}

std::string matchSubject(const std::string& from, const std::string& to) {
    return PREFIX + from + ".to." + to + ".m";
}

// The star stands for any sender, and the tail covers both the battle and the match subjects
// addressed to this player. PREFIX is wrapped in a string since two character pointers cannot be
// added.
std::string inboxSubjectFor(const std::string& me) { return std::string(PREFIX) + "*.to." + me + ".>"; }

std::string inboxPrefixFor(const std::string& me) { return "_INBOX_" + me; }

std::string resultSubject(const std::string& me, const std::string& battleId) {
    return "sharpeyes.results." + me + "." + battleId;
}

// For "sharpeyes.from.ann.to.bob.m" the prefix is 15 characters and the next dot is at 18, giving
// "ann". A different prefix, or no dot after the name, gives an empty string.
std::string senderOfSubject(const std::string& subject) {
    const std::string prefix = PREFIX;
    if (subject.compare(0, prefix.size(), prefix) != 0) return "";
    std::size_t end = subject.find('.', prefix.size());
    if (end == std::string::npos) return "";
    return subject.substr(prefix.size(), end - prefix.size());
}

// Four 32-bit words of eight hex digits each make 32 characters. Digits come out lowest first, so
// 0x1234abcd is written "dcba4321". Each thread has its own device, so calls need no lock.
std::string randomId() {
    // The kernel's random source, not a seeded generator.
    static thread_local std::random_device device("/dev/urandom");
    static const char* HEX = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        for (int i = 0; i < 8; ++i) {
            id.push_back(HEX[bits & 0xF]);
            bits >>= 4;
        }
    }
    return id;
}

// "11,3,4" gives "11". Without a comma, find() returns npos and the whole message is the code.
std::string leadingCode(const std::string& gameMessage) {
    return gameMessage.substr(0, gameMessage.find(','));
}

}  // namespace battle
