/*
 * Swaps the engine's log sink for one that stores lines in memory and puts the former sink back on
 * destruction, so nested captures must end in reverse order.
 */
#pragma once
// Collects the engine's log lines for the lifetime of the object.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

class LogCapture {
public:
    LogCapture() {
        previous_ = eng::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink(std::move(previous_)); }
    // The installed sink points at this very object.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Matches a whole line, not part of one.
    bool contains(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    eng::LogSink previous_;
};
