#pragma once
// What two battle clients say to each other through the relay, and how it is
// written on the wire (one small JSON object per relay message).
//
// The sender is carried twice: in the relay subject, which the relay only
// lets a player publish under its own name, and in the body; a body whose
// sender differs from the subject's is forged and dropped.

#include <cstdint>
#include <optional>
#include <string>

namespace battle {

enum class WireKind {
    Match,     // a waiting player was claimed: here is the battle
    MatchAck,  // the waiting player's answer (ok or no longer waiting)
    Game,      // one of the game's own messages ("11,…", "22,…", "55,…")
    Ack,       // a game message has arrived
    Heartbeat, // still here
    Bye,       // this side's battle is over
};

struct WireMessage {
    WireKind kind = WireKind::Game;
    std::string battle;  // the battle id (or the match nonce for Match / MatchAck)
    std::string sender;  // the sending player's name
    std::uint64_t seq = 0;
    std::string text;        // Game: the game's message as sent
    std::int64_t battleMs = 0;  // Game: the sender's time since its battle began
    std::int64_t wallMs = 0;    // Game: the sender's wall clock (latency figures)
    bool ok = false;            // MatchAck
    std::string nonce;          // Match / MatchAck: the claimed ticket
};

std::string encode(const WireMessage& message);
// Nothing for text that is not a well-formed message.
std::optional<WireMessage> decode(const std::string& text);

// Subjects. A player's name is one subject token of a-z, 0-9, '_' and '-'.
bool isValidPlayerName(const std::string& name);
std::string battleSubject(const std::string& from, const std::string& to, const std::string& battleId);
std::string matchSubject(const std::string& from, const std::string& to);
std::string inboxSubjectFor(const std::string& me);  // everything addressed to me
std::string inboxPrefixFor(const std::string& me);   // the relay's request replies
std::string resultSubject(const std::string& me, const std::string& battleId);
// The sender token of a subject made by battleSubject / matchSubject, or "".
std::string senderOfSubject(const std::string& subject);

// 128 random bits as 32 hex digits, from the system's random device: battle
// ids and tickets nobody can guess.
std::string randomId();

// The leading code of a game message ("11" of "11,0,1,0,0,0,0").
std::string leadingCode(const std::string& gameMessage);

}  // namespace battle
