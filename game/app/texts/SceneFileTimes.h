#pragma once
// How long the main animation of each scene file runs, from the table "sbi"
// (one row per file below "Scenebook/", its length in frames at 30 per second).

#include <map>
#include <string>

class SceneFileTimes {
public:
    // The animation length of `file` ("Scenebook/..."), 5 seconds when the
    // table has no row for it.
    static float getseconds(const std::string& file);

    // Forgets what was read, so that the next call reads the table again.
    static void clear();

    static std::map<std::string, float> alldata;

private:
    static void load();
};
