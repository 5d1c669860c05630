#pragma once
// The desktop command line as a whole: options that cannot go together, or
// that name what is not there, are refused at once (status 2) with a
// message, before anything is opened or written, rather than taken silently
// and found out later (a relay address at versus time, an unknown level
// after a fresh player record was written).

#include <optional>
#include <string>

namespace eng {
struct RunOptions;
}

// A relay node as --relay names it: nats:// or tls://, a host, and a port
// from 1 to 65535 when one is given.
bool isRelayUrl(const std::string& url);

// A seed as the player types it: decimal digits only, 0 to 4294967295, the
// whole of what the board generator's seed holds (a larger number would deal
// the same boards as its low 32 bits).
std::optional<long> parseSeed(const std::string& text);

// What is wrong with the combination of options, or "" when nothing is.
// Level ids are looked up in the content's level table.
std::string launchProblem(const eng::RunOptions& options);
