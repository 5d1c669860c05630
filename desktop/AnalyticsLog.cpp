/*
 * Appends one JSON object per line to a file that is opened and flushed for each record, so
 * nothing is held back between calls. The current scene is kept in memory and stamped on each
 * later event until another scene starts. A record that cannot be written is reported in the
 * game's log and dropped; the caller is not told.
 */
#include "desktop/AnalyticsLog.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/WritableFile.h"

namespace {

// UTC, to the millisecond: 2026-12-23T02:15:20.123Z
std::string isoTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
    if (millis < 0) millis += 1000;
    std::time_t seconds = system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[80];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {}

void AnalyticsLog::sceneStarted(const std::string& sceneName) {
    // Set before append(), which reads scene_, so the scene's own line already carries the new
    // name.
    scene_ = sceneName;
    append("scene", sceneName);
}

void AnalyticsLog::event(const std::string& text) { append("event", text); }

void AnalyticsLog::clear() {
    // scene_ stays as it is, so events after a clear still name the running scene.
    std::remove(path_.c_str());
}

void AnalyticsLog::append(const char* kind, const std::string& text) {
    nlohmann::json line = {
        {"time", isoTime(clock_())}, {"kind", kind}, {"scene", scene_}, {"text", text}};
    // Texts come from the game as UTF-8; anything else is replaced, not thrown.
    const std::string bytes = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    eng::WritableFile out = eng::openWritableFile(path_, eng::WriteMode::Append);
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size() &&
                         std::fflush(out.get()) == 0;
    if (!written) eng::log("analytics: cannot write %s", path_.c_str());
}
