#pragma once
// Starting the engine from a program's main(): parse the desktop options,
// then run the application in a window or headless until it ends.

#include <map>
#include <string>
#include <vector>

namespace eng {

class Application;

// An option the program adds to the engine's own.
struct ExtraOption {
    std::string name;        // "--level"
    std::string valueName;   // "ID"; empty for a flag
    std::string help;        // one line for --help
};

struct RunOptions {
    bool headless = false;
    std::string scriptPath;
    std::string dataDir;
    std::string contentDir;
    int windowWidth = 800;
    int windowHeight = 480;
    bool fullscreen = false;
    bool help = false;
    bool stats = false;  // log the frame statistics once a second
    // Headless without a script: stop after this many seconds of run time
    // (0 = run until the game ends).
    double maxSeconds = 0;

    // Files (relative to the content folder) without which the program
    // cannot run; a --content folder missing any of them is refused.
    std::vector<std::string> requiredContent;

    std::string programName = "sharpeyes";
    std::vector<ExtraOption> extraOptions;      // registered before parsing
    std::map<std::string, std::string> extras;  // given extras: name -> value ("" for flags)
};

// False with a message naming the bad argument. "--help" sets help and
// returns true. Values may follow as "--opt VALUE" or "--opt=VALUE"; an
// empty value and an option given twice are refused.
bool parseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error);
std::string usageText(const RunOptions& options);

// Sets up files, settings, audio and the display, calls the application's
// launch hook and runs frames until the director ends (or the window
// closes, or the script quits). Returns the process exit status: 0, 1 when
// the launch or a script step failed, 2 for an unusable script or display.
int runApplication(Application& app, const RunOptions& options);

#ifdef __EMSCRIPTEN__
// In the browser runApplication() returns once the game is up; the page then
// calls a frame per animation frame. A phone's motion sensor reading, in g,
// as the page hears it.
void deviceMotion(double x, double y, double z);
#endif

// main() in one call: parse, print help or errors (status 2), run.
int runMain(Application& app, int argc, const char* const* argv, RunOptions defaults = {});

}  // namespace eng
