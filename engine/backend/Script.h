#pragma once
// Timed input for headless and window runs, one command per line:
//   at 2.5 tap 400 240
//   at 3 drag 600 200 100 200 0.4
//   at 4 shot menu.png
//   at 9 quit
// Times are seconds of run time (frames × 1/60 headless), coordinates are
// design points with the origin at the lower-left corner. See docs/scripts.md.

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum class Kind { Tap, Drag, Down, Move, Up, Key, Wheel, Accel, Shot, Log, Clock, Background, Foreground, Quit };
    double at = 0;
    Kind kind = Kind::Quit;
    int touchId = 0;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    double duration = 0;  // drag time; wheel steps
    double ax = 0, ay = 0, az = 0;
    std::string text;  // file of a shot, key name, log text
    int line = 0;      // in the script, for messages
};

// Parses a whole script. Blank lines and lines starting with '#' are
// skipped. On error returns false with "line N: what is wrong" in `error`.
// Commands come back sorted by time (stable for equal times).
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Plays a parsed script against the director as run time passes.
class ScriptPlayer {
public:
    // Takes a PNG file name, returns false with a message when it fails.
    using ShotFunction = std::function<bool(const std::string& file, std::string& error)>;

    ScriptPlayer(std::vector<ScriptCommand> commands, ShotFunction shoot);
    // Called for "background" (true) and "foreground" (false) lines.
    void setLifecycle(std::function<void(bool toBackground)> lifecycle) { lifecycle_ = std::move(lifecycle); }
    // Called for "key fullscreen" (F11 in a window; headless runs have none).
    void setFullscreenToggle(std::function<void()> toggle) { fullscreenToggle_ = std::move(toggle); }

    // Runs every command due by `now` (seconds since the start) and moves
    // drags in progress. Returns false once a quit command ran.
    bool advance(double now);
    bool finished() const { return next_ >= commands_.size() && drags_.empty(); }
    bool quitRequested() const { return quit_; }
    // Problems met while playing (a failed shot), for the exit status.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct ActiveDrag {
        ScriptCommand command;
        double started;
    };
    void run(const ScriptCommand& c, double now);
    void stepDrags(double now);

    std::vector<ScriptCommand> commands_;
    ShotFunction shoot_;
    std::function<void(bool)> lifecycle_;
    std::function<void()> fullscreenToggle_;
    std::size_t next_ = 0;
    std::vector<ActiveDrag> drags_;
    bool quit_ = false;
    std::vector<std::string> problems_;
};

}  // namespace eng
