#pragma once
// A run of a map screenshot tool: the world map played headless in scenes,
// each on a player record of its own, with PNGs of chosen moments written
// into the output folder as SCENE-MOMENT.png (each path printed on a line
// of its own). The tools differ only in the scenes they play.

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Headless.h"

class MapBackGroundScene;

namespace eng {
class Node;
}

namespace shotsupport {

// Where a scene's fresh player record starts.
struct RecordStart {
    std::string at;           // the current level, reached along the main path
    int stars = 2;            // on each level passed to get there
    bool firstVisit = false;  // the map's first-visit guide still to come
    float zoom = 1.0f;        // the map's scale when it opens
    double settle = 1.0;      // seconds the map runs before the scene plays
};

class MapShots {
public:
    using Scene = std::function<void(MapBackGroundScene*)>;

    MapShots(std::string tool, std::string outDir);
    ~MapShots();
    MapShots(const MapShots&) = delete;
    MapShots& operator=(const MapShots&) = delete;

    // A fresh record set up as `start` says, the map opened on it and
    // `play` run against it. False (said on stderr) when the record or the
    // map could not be made, or when a shot of this run has failed.
    bool scene(const std::string& name, const RecordStart& start, const Scene& play);

    // For use inside a scene.
    void after(double seconds);
    void tap(float x, float y);
    void tapOn(const eng::Node* node);  // on the node's centre
    void shot(const std::string& moment);
    eng::HeadlessBackend& backend() { return *backend_; }
    const std::string& outDir() const { return out_; }
    // A picture the tool made itself could not be written: the run fails.
    void failed(const std::string& what) { fail(what); }

    // Nothing failed so far: the run's exit status is 0.
    bool ok() const { return ok_; }

private:
    bool fail(const std::string& what);
    bool openRecord(const std::string& name, const RecordStart& start);
    void closeMap();

    std::string tool_, out_, work_, scene_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
    bool ok_ = true;
};

// main() of a map screenshot tool: reads the command line (see
// ShotCommandLine.h), sets the engine up headless on the content, runs
// `scenes` and returns the exit status (0, 1 when a scene or shot failed,
// 2 for a bad command line).
int runMapShots(const std::string& tool, const std::string& about, int argc, const char* const* argv,
                const std::function<void(MapShots&)>& scenes);

}  // namespace shotsupport
