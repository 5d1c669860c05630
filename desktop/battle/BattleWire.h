#pragma once
// What a battle client and the relay's services say to each other, and how
// it is written on the wire (one small JSON object per relay message).
//
// A player publishes only to the relay's services: the match-maker on
// matchmakerSubject(me), the referee on refereeSubject(me). The referee
// passes what counts on to the opponent under battleSubject(sender, …);
// only the services may publish there, so the subject's sender is the one
// the relay checked. The body names the sender too; a body whose sender
// differs from the subject's is forged and dropped.

#include <cstdint>
#include <optional>
#include <string>

namespace battle {

enum class WireKind {
    Seek,       // player -> match-maker: find me an opponent (nonce: this search)
    Cancel,     // player -> match-maker: that search is over
    Match,      // match-maker -> player: the battle of that search, and the opponent
    Game,       // one of the game's own messages ("11,…", "22,…", "55,…")
    Ack,        // a game message has arrived
    Heartbeat,  // still here
    Bye,        // this side's battle is over
    Report,     // player -> referee: the game's score report (text)
    ReportAck,  // referee -> player: the report is kept
    Ping,       // anyone -> services: are you there (nonce)
    Pong,       // services -> the asker
};

struct WireMessage {
    WireKind kind = WireKind::Game;
    std::string battle;  // the battle id (empty while seeking)
    std::string sender;  // the sending player's name
    std::uint64_t seq = 0;
    std::string text;        // Game: the game's message as sent; Report: the report
    std::int64_t battleMs = 0;  // Game: the sender's time since its battle began
    std::int64_t wallMs = 0;    // Game: the sender's wall clock (latency figures)
    std::string nonce;          // Seek / Cancel / Match / Ping / Pong: the search
    std::string opponent;       // Match
};

// The name the relay's own services speak under: upper case, which no
// player's name can be.
inline constexpr const char* RELAY_SENDER = "RELAY";

std::string encode(const WireMessage& message);
// Nothing for text that is not a well-formed message.
std::optional<WireMessage> decode(const std::string& text);

// Subjects. A player's name is one subject token of a-z, 0-9, '_' and '-'.
bool isValidPlayerName(const std::string& name);
std::string battleSubject(const std::string& from, const std::string& to, const std::string& battleId);
// What the services say to a player themselves (matches, report receipts).
std::string fromRelaySubject(const std::string& to);
std::string refereeSubject(const std::string& me);
std::string matchmakerSubject(const std::string& me);
std::string inboxSubjectFor(const std::string& me);  // everything addressed to me
std::string inboxPrefixFor(const std::string& me);   // the relay's request replies
// The referee's authoritative report of one battle.
std::string resultSubject(const std::string& battleId);
// The sender token of a subject made by battleSubject / fromRelaySubject, or "".
std::string senderOfSubject(const std::string& subject);
// The player token of a subject made by refereeSubject / matchmakerSubject, or "".
std::string playerOfServiceSubject(const std::string& subject);

// 128 random bits as 32 hex digits, from the system's random device: battle
// ids and tickets nobody can guess.
std::string randomId();

// The leading code of a game message ("11" of "11,0,1,0,0,0,0").
std::string leadingCode(const std::string& gameMessage);

}  // namespace battle
