#pragma once
// The engine's log: printf-style developer lines. Headless runs and tests can
// capture them.

#include <functional>
#include <string>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line (without a trailing newline). Passing an empty function
// restores printing to standard error. Returns the previous sink.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);

}  // namespace eng
