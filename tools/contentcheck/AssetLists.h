#pragma once
// What the game's code names by file or key: the lists the validator holds
// the content against. Add to them when a screen starts using a new file.

#include <map>
#include <string>
#include <utility>
#include <vector>

struct SceneUse {
    std::string path;       // below "Scenebook/"
    bool callback = false;  // its length times an end call-back
    bool restarts = false;  // restarted at its end (self-restarting decoration)
    bool dialog = false;    // the reward dialog: custom root with members
    bool loops = false;     // stays on screen with nothing restarting it: must loop by itself
    bool endsHidden = false;  // never removed: must end invisible
};

// Text key -> placeholders its text must hold.
const std::vector<std::pair<std::string, std::vector<std::string>>>& textKeys();
const std::vector<std::string>& soundFiles();
// Videos the host plays for the game.
const std::vector<std::string>& videoFiles();
// Screen -> pictures it loads by file name.
const std::vector<std::pair<std::string, std::vector<std::string>>>& pictureGroups();
// Sheet -> frames the code looks up in it.
const std::vector<std::pair<std::string, std::vector<std::string>>>& sheetFrames();
const std::vector<SceneUse>& sceneUses();
