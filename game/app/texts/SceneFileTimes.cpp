/*
 * Keeps one process-wide map from scene file path to animation length in seconds, filled by the
 * first lookup. Keys carry the "Scenebook/" prefix, so callers must pass the path in that form.
 */
#include "app/texts/SceneFileTimes.h"

#include <cstdlib>

#include "data/T_Txt_DB.h"

std::map<std::string, float> SceneFileTimes::alldata;

namespace {
constexpr float FRAMES_PER_SECOND = 30.0f;
constexpr float UNKNOWN_LENGTH = 5.0f;
}  // namespace

void SceneFileTimes::load() {
    T_Txt_DB table("sbi");
    for (const auto& [id, row] : table.getdata()) {
        auto frames = row.find("frames");
        // A missing or non-numeric cell gives 0 seconds, not the unknown length; 45 frames give
        // 1.5 s.
        double count = frames == row.end() ? 0.0 : std::strtod(frames->second.c_str(), nullptr);
        alldata["Scenebook/" + id] = static_cast<float>(count) / FRAMES_PER_SECOND;
    }
}

float SceneFileTimes::getseconds(const std::string& file) {
    // An empty table is read again next time: the content may not be there yet.
    if (alldata.empty()) load();
    auto it = alldata.find(file);
    return it == alldata.end() ? UNKNOWN_LENGTH : it->second;
}

void SceneFileTimes::clear() { alldata.clear(); }
