/*
 * Translates between WireMessage and its JSON text, and builds and reads the relay subjects that
 * carry it. encode() and decode() share one-letter keys and the kind names, so a change to one
 * needs the same change in the other. Subjects are words joined by dots, with the player's name as
 * one of them, which is why names are restricted and why a sender can be read back out of a
 * subject. Random ids and the leading code of a game message are made here too.
 */
#include "desktop/battle/BattleWire.h"

#include <random>

#include <nlohmann/json.hpp>

namespace battle {

namespace {

const char* kindName(WireKind kind) {
    switch (kind) {
    case WireKind::Seek: return "seek";
    case WireKind::Cancel: return "cancel";
    case WireKind::Match: return "match";
    case WireKind::Game: return "game";
    case WireKind::Ack: return "ack";
    case WireKind::Heartbeat: return "hb";
    case WireKind::Bye: return "bye";
    case WireKind::Report: return "report";
    case WireKind::ReportAck: return "reportack";
    case WireKind::Ping: return "ping";
    case WireKind::Pong: return "pong";
    }
    return "";
}

// Searches by way of kindName(), so the names are spelled in one place. A new kind must join this
// list as well, or decode() refuses it.
std::optional<WireKind> kindFromName(const std::string& name) {
    for (WireKind kind : {WireKind::Seek, WireKind::Cancel, WireKind::Match, WireKind::Game, WireKind::Ack,
                          WireKind::Heartbeat, WireKind::Bye, WireKind::Report, WireKind::ReportAck, WireKind::Ping,
                          WireKind::Pong}) {
        if (name == kindName(kind)) return kind;
    }
    return std::nullopt;
}

constexpr const char* PREFIX = "sharpeyes.from.";
constexpr const char* REFEREE_PREFIX = "sharpeyes.ref.";
constexpr const char* MATCHMAKER_PREFIX = "sharpeyes.match.";

}  // namespace

// Writes kind, battle and sender for every message and then only the fields its kind uses. Texts
// must be valid UTF-8, since dump() throws on anything else.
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
    case WireKind::Seek:
    case WireKind::Cancel:
    case WireKind::Ping:
    case WireKind::Pong: j["n"] = m.nonce; break;
    case WireKind::Match:
        j["n"] = m.nonce;
        j["o"] = m.opponent;
        break;
    case WireKind::Report: j["c"] = m.text; break;
    case WireKind::ReportAck:
    case WireKind::Heartbeat:
    case WireKind::Bye: break;
    }
    return j.dump();
}

std::optional<WireMessage> decode(const std::string& text) {
    // Anything may arrive from the network: a parse failure or a field of the
    // wrong type is simply not a message.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off, a failed parse yields a discarded value. Valid JSON that is not
    // an object, such as a bare number, is refused too.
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
    // Takes whole numbers only: 5 passes, while 5.0 and "5" make the message invalid.
    auto integer = [&j](const char* key, auto& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<std::remove_reference_t<decltype(out)>>();
        return true;
    };
    // Requires the fields that encode() writes for the kind; fields of other kinds are ignored and
    // keep their defaults.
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
    case WireKind::Seek:
    case WireKind::Cancel:
    case WireKind::Ping:
    case WireKind::Pong:
    case WireKind::Match: {
        auto nonce = str("n");
        if (!nonce) return std::nullopt;
        m.nonce = *nonce;
        if (m.kind == WireKind::Match) {
            auto opponent = str("o");
            if (!opponent) return std::nullopt;
            m.opponent = *opponent;
        }
        break;
    }
    case WireKind::Report: {
        auto report = str("c");
        if (!report) return std::nullopt;
        m.text = *report;
        break;
    }
    case WireKind::ReportAck:
    case WireKind::Heartbeat:
    case WireKind::Bye: break;
    }
    return m;
}

// Dots and wildcard signs are excluded, so a name always fills exactly one word of a subject.
// Capitals are refused as well, and the limit is 32 characters.
bool isValidPlayerName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// From p1 to p2 in battle 7f this gives "sharpeyes.from.p1.to.p2.b.7f".
std::string battleSubject(const std::string& from, const std::string& to, const std::string& battleId) {
    return PREFIX + from + ".to." + to + ".b." + battleId;
}

std::string fromRelaySubject(const std::string& to) { return PREFIX + std::string(RELAY_SENDER) + ".to." + to + ".relay"; }

std::string refereeSubject(const std::string& me) { return std::string(REFEREE_PREFIX) + me; }

std::string matchmakerSubject(const std::string& me) { return std::string(MATCHMAKER_PREFIX) + me; }

// Reads the player back from a referee or match-maker subject: "sharpeyes.ref.p1" gives "p1".
// Other subjects give an empty string, as does "sharpeyes.ref.p1.x", because the rest holds a dot
// and is no valid name.
std::string playerOfServiceSubject(const std::string& subject) {
    for (const char* prefix : {REFEREE_PREFIX, MATCHMAKER_PREFIX}) {
        const std::string p = prefix;
        if (subject.compare(0, p.size(), p) != 0) continue;
        std::string player = subject.substr(p.size());
        return isValidPlayerName(player) ? player : "";
    }
    return "";
}

// Fits both battleSubject() and fromRelaySubject() for this player: the star stands for the
// sender, the final sign for all that follows the name.
std::string inboxSubjectFor(const std::string& me) { return std::string(PREFIX) + "*.to." + me + ".>"; }

std::string inboxPrefixFor(const std::string& me) { return "_INBOX_" + me; }

std::string resultSubject(const std::string& battleId) { return "sharpeyes.results." + battleId; }

// Takes the word after the prefix, so "sharpeyes.from.p1.to.p2.b.7f" gives "p1". Without the
// prefix, or without a dot after the name, the result is empty.
std::string senderOfSubject(const std::string& subject) {
    const std::string prefix = PREFIX;
    if (subject.compare(0, prefix.size(), prefix) != 0) return "";
    std::size_t end = subject.find('.', prefix.size());
    if (end == std::string::npos) return "";
    return subject.substr(prefix.size(), end - prefix.size());
}

std::string randomId() {
    // The kernel's random source, not a seeded generator.
    static thread_local std::random_device device("/dev/urandom");
    static const char* HEX = "0123456789abcdef";
    std::string id;
    // Four 32-bit words of eight hex digits each make 32 characters. The lowest four bits come
    // first: 0x12345678 is written "87654321".
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        for (int i = 0; i < 8; ++i) {
            id.push_back(HEX[bits & 0xF]);
            bits >>= 4;
        }
    }
    return id;
}

// "22,5,7" gives "22". Without a comma find() returns npos and the whole message is the code.
std::string leadingCode(const std::string& gameMessage) {
    return gameMessage.substr(0, gameMessage.find(','));
}

}  // namespace battle
