/*
 * Turns a command line into options and runs an Application with them, headless, in a desktop
 * window or in a browser page. runApplication() loads the script, locks the data folder and opens
 * the settings before it hands over to runHeadless() or runWindow(). Both give the director its
 * drawing target, launch the app and then repeat frames until something ends the run; WindowLoop
 * adds input and pacing for the window. Director, caches, audio engine and settings are shared by
 * the whole process, so a run has to end with tearDown() while its renderer still exists.
 */
#include "engine/backend/Runner.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/backend/DesktopAccelerometer.h"
#include "engine/backend/Headless.h"
#include "engine/backend/Script.h"
#include "engine/backend/SdlAudioEngine.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/DataFolderLock.h"
#include "engine/base/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

namespace eng {

// ---- options ----------------------------------------------------------------

namespace {

// These rows serve the usage text alone. parseRunOptions() compares the engine's option names in
// its own chain, so a new engine option needs a row here and a branch there. An empty value marks
// a flag.
struct OptionInfo {
    const char* name;
    const char* value;
    const char* help;
};

const OptionInfo kEngineOptions[] = {
    {"--headless", "", "run without a window or sound device (fixed 1/60 s frames)"},
    {"--script", "FILE", "play timed input and screenshot lines from FILE (see docs/scripts.md)"},
    {"--data-dir", "DIR", "keep settings and other written data in DIR"},
    {"--content", "DIR", "read the game's content from DIR"},
    {"--window", "WxH", "window (or headless frame) size in pixels, e.g. 1280x768"},
    {"--fullscreen", "", "start in full screen (F11 toggles)"},
    {"--stats", "", "log frame statistics once a second (frames drawn, draw calls, sprites, textures)"},
    {"--help", "", "show this help"},
};

// Takes digits, a lower-case x and digits: "1280x768" gives 1280 and 768. A second x ends up in
// the height part and fails the digit test, as do signs and spaces. w and h may already be
// overwritten when the range test at the end refuses the size.
bool parseSize(const std::string& text, int& w, int& h) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::string ws = text.substr(0, x), hs = text.substr(x + 1);
    if (ws.empty() || hs.empty()) return false;
    for (char c : ws + hs) {
        if (c < '0' || c > '9') return false;
    }
    // Five digits at most keep atoi within the range of int, so the limits below compare real
    // numbers.
    if (ws.size() > 5 || hs.size() > 5) return false;
    w = std::atoi(ws.c_str());
    h = std::atoi(hs.c_str());
    return w >= 80 && h >= 48 && w <= 16384 && h <= 16384;
}

}  // namespace

// `o` arrives with the caller's defaults and is changed option by option, so after a false return
// it may be half filled and only `error` is of use. --help returns true on the spot, without
// looking at later arguments or at the content folder.
bool parseRunOptions(int argc, const char* const* argv, RunOptions& o, std::string& error) {
    if (argc > 0 && argv[0]) {
        std::string prog = std::filesystem::path(argv[0]).filename().string();
        if (!prog.empty()) o.programName = prog;
    }
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool hasInlineValue = false;
        std::size_t eq = arg.find('=');
        // Splits at the first '=', so "--script=a=b" is the option --script with the value "a=b".
        // Arguments without the leading "--" are left whole.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        // Gets the value from behind the '=' or else from the next argument. A next argument that
        // starts with "--" is taken for another option, so "--script --headless" fails with
        // "--script needs a FILE"; a value that does start with "--" has to be given with '='.
        auto takeValue = [&](const char* what) -> bool {
            if (hasInlineValue) {
                if (value.empty()) {
                    error = arg + " needs " + what;
                    return false;
                }
                return true;
            }
            if (i + 1 >= argc || !argv[i + 1] || std::string(argv[i + 1]).rfind("--", 0) == 0) {
                error = arg + " needs " + what;
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option.
            value = argv[++i];
            if (value.empty()) {
                error = arg + " needs " + what + ", not an empty one";
                return false;
            }
            return true;
        };
        auto noValue = [&]() -> bool {
            if (hasInlineValue) {
                error = arg + " takes no value";
                return false;
            }
            return true;
        };
        // The inline value is already cut off here, so "--window=800x480 --window 640x480" counts
        // as a repeat too.
        if (arg != "--help" && arg != "-h" && !given.insert(arg).second) {
            // Which of the two was meant cannot be known.
            error = arg + " is given twice";
            return false;
        }
        if (arg == "--headless") {
            if (!noValue()) return false;
            o.headless = true;
        } else if (arg == "--fullscreen") {
            if (!noValue()) return false;
            o.fullscreen = true;
        } else if (arg == "--stats") {
            if (!noValue()) return false;
            o.stats = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
            return true;
        } else if (arg == "--script") {
            if (!takeValue("a FILE")) return false;
            o.scriptPath = value;
        } else if (arg == "--data-dir") {
            if (!takeValue("a DIR")) return false;
            o.dataDir = value;
        } else if (arg == "--content") {
            if (!takeValue("a DIR")) return false;
            o.contentDir = value;
        } else if (arg == "--window") {
            if (!takeValue("a size WxH")) return false;
            if (!parseSize(value, o.windowWidth, o.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT in pixels (80x48 or more), not \"" + value + "\"";
                return false;
            }
        } else {
            const ExtraOption* extra = nullptr;
            // The game's own options are looked up after the engine's names, so an extra option
            // with an engine option's name would not be reached.
            for (const ExtraOption& e : o.extraOptions) {
                if (e.name == arg) extra = &e;
            }
            if (!extra) {
                error = "unknown option \"" + arg + "\" (try --help)";
                return false;
            }
            if (extra->valueName.empty()) {
                if (!noValue()) return false;
                // A flag is stored with an empty value; its presence in the map is what tells that
                // it was given.
                o.extras[arg] = "";
            } else {
                if (!takeValue(("a " + extra->valueName).c_str())) return false;
                o.extras[arg] = value;
            }
        }
    }
    // Checked after the loop, so it does not matter which of the two options came first.
    if (o.headless && o.fullscreen) {
        error = "--fullscreen needs a window; it cannot be given with --headless";
        return false;
    }
    if (!o.contentDir.empty()) {
        // With an error_code a file system error reads as "not there" and becomes a message, where
        // the other overloads would throw.
        std::error_code ec;
        if (!std::filesystem::is_directory(o.contentDir, ec)) {
            error = "--content: \"" + o.contentDir + "\" is not a folder";
            return false;
        }
        std::string missing;
        // Goes through the whole list before failing, so one message names everything that is
        // missing.
        for (const std::string& file : o.requiredContent) {
            if (!std::filesystem::is_regular_file(std::filesystem::path(o.contentDir) / file, ec))
                missing += (missing.empty() ? "" : ", ") + file;
        }
        if (!missing.empty()) {
            error = "--content: \"" + o.contentDir + "\" does not hold the game's content (missing " + missing + ")";
            return false;
        }
    }
    return true;
}

std::string usageText(const RunOptions& o) {
    std::string text = "usage: " + o.programName + " [options]\n\noptions:\n";
    auto line = [&](const std::string& name, const std::string& value, const std::string& help) {
        std::string left = "  " + name + (value.empty() ? "" : " " + value);
        // Pads the left column to 24 characters: "  --headless" has 12 and gets 12 spaces. A
        // column of 24 or more gets two spaces instead, so name and help do not run together.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        text += left + help + "\n";
    };
    for (const OptionInfo& i : kEngineOptions) line(i.name, i.value, i.help);
    for (const ExtraOption& e : o.extraOptions) line(e.name, e.valueName, e.help);
    return text;
}

// ---- running ----------------------------------------------------------------

namespace {

// The data folder is taken for the run before the player record is opened;
// false (and nothing opened or written) when another game holds it.
bool setUpFiles(const RunOptions& o, DataFolderLock& folderLock, std::string& error) {
    // Both paths are set first because the lock and the settings file are found through the
    // writable path.
    FileUtils& files = FileUtils::getInstance();
    if (!o.contentDir.empty()) files.setContentRoot(o.contentDir);
    if (!o.dataDir.empty()) files.setWritablePath(o.dataDir);
    log("files: content from %s, player data in %s", files.getContentRoot().c_str(), files.getWritablePath().c_str());
    if (!folderLock.take(files.getWritablePath(), error)) return false;
    // The file name is appended as it is, so the writable path has to end with a separator for the
    // file to lie inside the folder.
    Settings::getInstance().open(files.getWritablePath() + "settings.sqlite");
    return true;
}

// The director goes first, so its scenes are dropped before the caches they draw from are emptied.
// The settings are flushed last, which also catches what the earlier steps may still have stored.
void tearDown() {
    Director::getInstance()->reset();
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    AudioEngine::getInstance().end();
    Settings::getInstance().flush();
}

// No script path is a success with no commands. Otherwise the file is read whole and parsed before
// the game starts, so a mistake in its last line is reported before the first frame.
bool loadScript(const RunOptions& o, std::vector<ScriptCommand>& commands, std::string& error) {
    if (o.scriptPath.empty()) return true;
    std::error_code ec;
    // On some systems fopen succeeds on a folder and only reading fails, which would pass for an
    // empty script; this test refuses folders beforehand.
    if (!std::filesystem::is_regular_file(o.scriptPath, ec)) {
        error = "cannot read the script \"" + o.scriptPath + "\"";
        return false;
    }
    std::FILE* f = std::fopen(o.scriptPath.c_str(), "rb");
    if (!f) {
        error = "cannot read the script \"" + o.scriptPath + "\"";
        return false;
    }
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    std::string parseError;
    if (!parseScript(text, commands, parseError)) {
        error = "script \"" + o.scriptPath + "\", " + parseError;
        return false;
    }
    return true;
}

// Returns 2 when there is no renderer, 1 when the game does not start or the script reports
// problems, and 0 otherwise. `backend` is a local, so it outlives each tearDown() call here and
// the textures go before their renderer.
int runHeadless(Application& app, const RunOptions& o, std::vector<ScriptCommand> commands) {
    HeadlessBackend backend(o.windowWidth, o.windowHeight);
    if (!backend.ok()) {
        std::fprintf(stderr, "%s: the headless renderer could not start\n", o.programName.c_str());
        return 2;
    }
    bool scripted = !o.scriptPath.empty();
    ScriptPlayer player(std::move(commands), [&backend](const std::string& file, std::string& error) {
        return backend.screenshot(file, error);
    });
    bool inBackground = false;
    player.setLifecycle([&](bool toBackground) {
        // Drops a change to the state the game is already in, so the app sees leaving and
        // returning strictly in turn.
        if (toBackground == inBackground) return;
        inBackground = toBackground;
        if (toBackground) {
            Director::getInstance()->cancelAllTouches();
            app.applicationDidEnterBackground();
        } else {
            app.applicationWillEnterForeground();
        }
    });
    if (!app.applicationDidFinishLaunching()) {
        log("run: the game did not start");
        tearDown();
        return 1;
    }
    Director* d = Director::getInstance();
    if (o.stats) d->setDisplayStats(true);
    while (!d->isEnding()) {
        // The frame comes before the script, so the script's first look at the clock is at 1/60 s,
        // and a screenshot line finds a frame already drawn.
        backend.step(1);
        double now = backend.runTime();
        // maxSeconds is looked at in runs without a script alone, and 0 sets no limit. A limit of
        // 2 ends such a run after about 120 frames.
        if (scripted) {
            if (!player.advance(now)) break;
            if (player.finished()) break;
        } else if (o.maxSeconds > 0 && now >= o.maxSeconds) {
            break;
        }
    }
    int status = player.problems().empty() ? 0 : 1;
    tearDown();
    return status;
}

// Owns the SDL window and the renderer drawing into it. The methods other than open() use both
// pointers unchecked, so they may be called only after open() has returned true.
class Window {
public:
    ~Window() {
        // The renderer belongs to the window: it must go first (members are
        // destroyed only after this body, when the window is already gone).
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
    }
    bool open(const RunOptions& o, std::string& error) {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("Sharp Eyes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                                   o.windowHeight, flags);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 160, 96);
        // Vsync is asked for here, but the software renderer used as the fallback is created
        // without it; WindowLoop::sleepUntilDue() then keeps the pace.
        SDL_Renderer* r = SDL_CreateRenderer(window_, -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                 SDL_RENDERER_TARGETTEXTURE);
        if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!r) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(r, nullptr, true);
        return true;
    }
    // Gives the director the size in renderer pixels, not in window units. A 1280x768 window may
    // have 2560x1536 pixels on a high-density screen, and touches are passed on in the same
    // pixels.
    void syncSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
        Director::getInstance()->setFrameSize(w, h);
    }
    // Window coordinates -> renderer pixels (they differ on high-density screens).
    Vec2 toPixels(int x, int y) const {
        // Starting from 1 keeps the division below defined if SDL leaves the sizes unwritten.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_->sdl(), &pw, &ph);
        // With a window 1280 units wide and 2560 pixels across, x = 100 becomes 200. The float
        // cast comes first, so no fraction is lost to integer division.
        return Vec2(static_cast<float>(x) * pw / ww, static_cast<float>(y) * ph / wh);
    }
    void toggleFullscreen() {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// The screen buffer read for a script's screenshot line.
bool screenshotWindow(Window& window, const std::string& file, std::string& err) {
    // The screen's buffer may not keep its picture after presenting
    // (or over frames that were not drawn): draw it again to read it.
    Director::getInstance()->redrawScene();
    // Just the design viewport is read, so the saved picture measures area.w by area.h whatever
    // the window's size.
    const PixelRect& area = window.renderer_->designViewport();
    std::vector<std::uint8_t> pixels;
    Image image;
    if (!window.renderer_->readPixels(area, pixels) || !image.initWithRawData(pixels.data(), area.w, area.h)) {
        err = "cannot read the window";
        return false;
    }
    image.makeOpaque();
    if (!image.savePNG(file)) {
        err = "cannot write " + file;
        return false;
    }
    return true;
}

// One window run after launch: the input that came, a frame, the script.
// The desktop's loop calls it and sleeps out the rest of each frame; in the
// browser it is the page's frame callback.
class WindowLoop {
public:
    WindowLoop(Application& app, Window& window, ScriptPlayer& player, bool scripted)
        : app_(app), window_(window), player_(player), scripted_(scripted), d_(Director::getInstance()) {
        // The callback holds `this`, so the player must not be advanced once this loop is
        // destroyed.
        player_.setLifecycle([this](bool toBackground) {
            if (toBackground) {
                goBackground();
            } else {
                goForeground();
            }
        });
        // The clock starts here, after the launch, so the time spent loading is not counted into
        // the first frame.
        last_ = SDL_GetPerformanceCounter();
        nextDue_ = static_cast<double>(last_) / freq_;
    }

    DesktopAccelerometer& accelerometer() { return accelerometer_; }

    // False when the run is over (the game ended, the window closed, the
    // script finished). `mayWait`: with the frame loop stopped, wait up to
    // 100 ms for input rather than spin.
    bool iterate(bool mayWait) {
        if (quit_ || d_->isEnding()) return false;
        SDL_Event e;
        bool waitForEvent = mayWait && !d_->isAnimating();
        // Only the first call may wait. Once an event has come, the rest of the queue is emptied
        // by polling, and the loop ends as soon as it is empty or the wait runs out.
        while (waitForEvent ? SDL_WaitEventTimeout(&e, 100) : SDL_PollEvent(&e)) {
            waitForEvent = false;
            handle(e);
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last_) / freq_;
        last_ = now;
        // A long stall (dragging the window, a debugger) counts as one slow frame.
        if (dt > 0.25) dt = 0.25;
        if (d_->isAnimating()) {
            accelerometer_.frame(dt);
            d_->mainLoop(dt);
            // The script's clock follows the delta the director used for the frame, which need not
            // be the dt passed in.
            runTime_ += d_->getDeltaTime();
        } else {
            runTime_ += dt;  // in the background time passes without frames
        }
        // The script moves on after the frame, so a screenshot shows what was just drawn. It also
        // moves on while the frames are stopped, so a later line can bring the game back from the
        // background.
        if (scripted_ && (!player_.advance(runTime_) || player_.finished())) return false;
        // Asked again because the events or the frame of this very call may have ended the run.
        return !quit_ && !d_->isEnding();
    }

    // Vsync normally paces us; where it does not block (some drivers,
    // software rendering), or when the frame was the same picture and not
    // presented, sleep out the rest of the frame instead of spinning. Input
    // ends the wait at once, so a tap draws at once.
    void sleepUntilDue() {
        // At 60 frames a second with the deadline at 10.000 s: a frame done at 10.003 moves the
        // deadline to 10.0167 and leaves about 13 ms to sleep. One done at 9.990, run early for
        // input, keeps the deadline and waits 10 ms. The 1.5 ms of tolerance is needed because
        // waits are cut to whole milliseconds and may end slightly early.
        double after = static_cast<double>(SDL_GetPerformanceCounter()) / freq_;
        // A frame run early for input leaves the next one where it was.
        if (after >= nextDue_ - 0.0015) nextDue_ += d_->getAnimationInterval();
        if (nextDue_ < after) nextDue_ = after;  // behind: go on at once, no burst to catch up
        double wait = nextDue_ - after;
        if (!d_->lastFramePresented() && d_->isAnimating()) {
            // Without an event to fill in, SDL leaves the one that ended the wait in the queue, so
            // the next iterate() handles it.
            if (wait > 0.001) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
        } else if (wait > 0.001) {
            // Used after a presented frame or while the frame loop is stopped; unlike the wait
            // above, this delay runs its full length.
            SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }

private:
    void goBackground() {
        // Minimizing can bring a focus loss along, and a script can ask for the same change; the
        // flag makes sure the app is told once.
        if (inBackground_) return;
        inBackground_ = true;
        // Touches are cancelled before the app hears of the change, since their release may happen
        // where this window does not see it.
        d_->cancelAllTouches();
        app_.applicationDidEnterBackground();
    }
    void goForeground() {
        if (!inBackground_) return;
        inBackground_ = false;
        app_.applicationWillEnterForeground();
    }

    void handle(const SDL_Event& e) {
        auto toDesign = [this](int x, int y) { return d_->convertToGL(window_.toPixels(x, y)); };
        // The accelerometer sees the event before the switch and does not use it up: a drag with
        // the left button is a touch and a shaking of the phone at the same time.
        accelerometer_.handleEvent(e, toDesign);
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: window_.syncSize(); break;
                    case SDL_WINDOWEVENT_EXPOSED: window_.renderer_->invalidate(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST: goBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED: goForeground(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    d_->touchDown(0, window_.toPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without the button held is not passed on, as a finger that hovers is no
                // touch.
                if (mouseDown_) d_->touchMove(0, window_.toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here, so the director gets no touchUp
                // without its touchDown.
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    d_->touchUp(0, window_.toPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_FINGERDOWN: {
                // SDL turns one finger at a time into the mouse (touch 0); only
                // the others come through here, as touches 1, 2, ...
                if (!mouseFingerDown_) {
                    mouseFingerDown_ = true;
                    mouseFinger_ = e.tfinger.fingerId;
                    break;
                }
                // Finds the lowest free touch id, counting from 1 because 0 is the mouse. With 1
                // and 3 taken, 1 is found in use, 2 is not, and the new finger becomes 2.
                int id = 1;
                for (bool used = true; used;) {
                    used = false;
                    for (auto& [f, t] : fingers_) used = used || t == id;
                    if (used) ++id;
                }
                fingers_[e.tfinger.fingerId] = id;
                Size fs = d_->getFrameSize();
                // SDL gives finger positions as shares of the window from 0 to 1, so they are
                // scaled by the frame size: 0.5 across a frame of 1600 pixels is 800.
                d_->touchDown(id, Vec2(e.tfinger.x * fs.width, e.tfinger.y * fs.height));
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = fingers_.find(e.tfinger.fingerId);
                // The finger that acts as the mouse is not in the map, so its movement is ignored
                // here and arrives as mouse motion instead.
                if (it != fingers_.end()) {
                    Size fs = d_->getFrameSize();
                    d_->touchMove(it->second, Vec2(e.tfinger.x * fs.width, e.tfinger.y * fs.height));
                }
                break;
            }
            case SDL_FINGERUP: {
                // Lifting the mouse's finger frees that role, and the next finger to go down takes
                // it, even while extra fingers are still on the screen.
                if (mouseFingerDown_ && e.tfinger.fingerId == mouseFinger_) {
                    mouseFingerDown_ = false;
                    break;
                }
                auto it = fingers_.find(e.tfinger.fingerId);
                if (it != fingers_.end()) {
                    Size fs = d_->getFrameSize();
                    d_->touchUp(it->second, Vec2(e.tfinger.x * fs.width, e.tfinger.y * fs.height));
                    // Removing the entry makes the touch id free for the next finger.
                    fingers_.erase(it);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                float steps = static_cast<float>(e.wheel.y);
                // A flipped wheel reports its steps with the opposite sign; turning them back
                // gives the director one direction for both settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                // A purely sideways turn has no vertical steps and is dropped.
                if (steps != 0) d_->wheelScrolled(window_.toPixels(mx, my), steps);
                break;
            }
            case SDL_KEYDOWN:
                // Held arrow and page keys repeat, as they scroll.
                switch (e.key.keysym.sym) {
                    case SDLK_LEFT: d_->navigationKeyPressed(NavigationKey::Left); break;
                    case SDLK_RIGHT: d_->navigationKeyPressed(NavigationKey::Right); break;
                    case SDLK_UP: d_->navigationKeyPressed(NavigationKey::Up); break;
                    case SDLK_DOWN: d_->navigationKeyPressed(NavigationKey::Down); break;
                    case SDLK_PAGEUP: d_->navigationKeyPressed(NavigationKey::PageUp); break;
                    case SDLK_PAGEDOWN: d_->navigationKeyPressed(NavigationKey::PageDown); break;
                    default: break;
                }
                // Stands after the navigation keys on purpose: those may repeat, while a held
                // Escape, F1, Space or F11 must act once.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    d_->keyPressed(KeypadKey::Back);
                } else if (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_MENU) {
                    d_->keyPressed(KeypadKey::Menu);
                } else if (e.key.keysym.sym == SDLK_SPACE) {
                    d_->keyPressed(KeypadKey::Skip);
                } else if (e.key.keysym.sym == SDLK_F11) {
                    window_.toggleFullscreen();
                }
                break;
            default: break;
        }
    }

    Application& app_;
    Window& window_;
    ScriptPlayer& player_;
    bool scripted_;
    Director* d_;
    DesktopAccelerometer accelerometer_;
    std::map<SDL_FingerID, int> fingers_;  // extra fingers -> touch ids 1, 2, ...
    bool mouseFingerDown_ = false;
    SDL_FingerID mouseFinger_ = 0;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool quit_ = false;
    // The clock the script is played by. It is the sum of frame times, each limited to 0.25 s
    // going in, so it can fall behind real time after a stall.
    double runTime_ = 0;
    Uint64 last_ = 0;
    const double freq_ = static_cast<double>(SDL_GetPerformanceFrequency());
    // When the next frame is due, on the run's own clock: sleeping to a
    // deadline keeps 60 frames a second where rounded sleeps drift.
    double nextDue_ = 0;
};

bool openDisplay(const RunOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: no display: %s (try --headless)\n", o.programName.c_str(), SDL_GetError());
        return false;
    }
    // handle() relies on this pair. The first finger must arrive as mouse events, since its finger
    // events are skipped there, and a mouse click must not come back as a finger, or it would be
    // counted as one.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    return true;
}

// A missing sound device does not stop the run: nothing is installed then, and the audio engine
// that was in place stays.
void installAudio() {
    std::string audioError;
    if (auto audio = SdlAudioEngine::open(audioError)) {
        AudioEngine::install(std::move(audio));
    } else {
        log("run: %s; playing silently", audioError.c_str());
    }
}

// tearDown() comes first, while the window's renderer and audio engine are still in place. After
// that the director lets go of the renderer, which the caller is about to destroy with the window.
void closeWindowRun() {
    tearDown();
    AudioEngine::install(std::make_unique<RecordingAudioEngine>());
    Director::getInstance()->setRenderer(nullptr);
}

#ifndef __EMSCRIPTEN__
int runWindow(Application& app, const RunOptions& o, std::vector<ScriptCommand> commands) {
    if (!openDisplay(o)) return 2;
    int status = 0;
    {
        // The inner block makes the window and its renderer go before SDL's video subsystem is
        // quit below.
        Window window;
        std::string error;
        if (!window.open(o, error)) {
            std::fprintf(stderr, "%s: %s (try --headless)\n", o.programName.c_str(), error.c_str());
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 2;
        }
        installAudio();
        Director* d = Director::getInstance();
        // Renderer and frame size are set before the launch, because the app builds its first
        // scenes in applicationDidFinishLaunching().
        d->setRenderer(window.renderer_.get());
        window.syncSize();

        ScriptPlayer player(std::move(commands), [&window](const std::string& file, std::string& err) {
            return screenshotWindow(window, file, err);
        });

        if (!app.applicationDidFinishLaunching()) {
            log("run: the game did not start");
            status = 1;
        } else {
            if (o.stats) d->setDisplayStats(true);
            // Lives in this branch alone, so the loop and its controllers are gone before
            // closeWindowRun() clears what they work with.
            WindowLoop loop(app, window, player, !o.scriptPath.empty());
            while (loop.iterate(true)) loop.sleepUntilDue();
            if (!player.problems().empty()) status = 1;
        }
        closeWindowRun();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}
#else
// The browser runs one frame per animation frame of the page and never
// blocks: the run lives on the heap until the game ends.
struct BrowserRun {
    // The order of the members matters: the loop refers to the window and the player, and members
    // are destroyed from the last to the first.
    Window window;
    std::unique_ptr<ScriptPlayer> player;
    std::unique_ptr<WindowLoop> loop;
};
// Null until the launch has succeeded and again after the last frame; deviceMotion() relies on
// that to drop early and late readings.
BrowserRun* browserRun = nullptr;

void browserFrame(void*) {
    if (browserRun->loop->iterate(false)) return;
    // The page's callback is stopped first, so no frame can come for a run that is being taken
    // apart. Then the loop goes, the shared state is cleared while the window still exists, and
    // the window is deleted last.
    emscripten_cancel_main_loop();
    browserRun->loop.reset();
    closeWindowRun();
    delete browserRun;
    browserRun = nullptr;
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded(); });
}

int runWindow(Application& app, const RunOptions& o, std::vector<ScriptCommand> commands) {
    if (!openDisplay(o)) return 2;
    auto run = std::make_unique<BrowserRun>();
    std::string error;
    if (!run->window.open(o, error)) {
        std::fprintf(stderr, "%s: %s\n", o.programName.c_str(), error.c_str());
        return 2;
    }
    installAudio();
    Director* d = Director::getInstance();
    d->setRenderer(run->window.renderer_.get());
    run->window.syncSize();
    // The window's address stays valid after release() below, as only the ownership of the heap
    // object changes hands and the object does not move.
    run->player = std::make_unique<ScriptPlayer>(std::move(commands), [w = &run->window](const std::string& file, std::string& err) {
        return screenshotWindow(*w, file, err);
    });
    if (!app.applicationDidFinishLaunching()) {
        log("run: the game did not start");
        closeWindowRun();
        return 1;
    }
    if (o.stats) d->setDisplayStats(true);
    // With `scripted` false, iterate() does not advance the player, so a run in the page ends when
    // the game ends or SDL asks to quit.
    run->loop = std::make_unique<WindowLoop>(app, run->window, *run->player, false);
    // From here on browserFrame() owns the run and deletes it.
    browserRun = run.release();
    // 0: at the page's own frame rate; 0: go on here (main returns).
    emscripten_set_main_loop_arg(browserFrame, nullptr, 0, 0);
    // Returns while the game is still running, so the caller has to keep `app` alive for the
    // frames to come; the loop holds a reference to it.
    return 0;
}

#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// Takes a reading in g from the page. Before the loop exists or after it has ended there is nobody
// to take it, and it is dropped.
void deviceMotion(double x, double y, double z) {
    if (browserRun && browserRun->loop) browserRun->loop->accelerometer().deviceSample(Acceleration{x, y, z, 0});
}
#endif

int runApplication(Application& app, const RunOptions& options) {
    // Under a file-size limit (ulimit -f) a write past it would kill the
    // game silently; ignored, the write fails instead and the store treats
    // it as a full disk (the progress notice).
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<ScriptCommand> commands;
    std::string error;
    // The script is read before the data folder is locked or opened, so a mistake in it leaves the
    // player's data untouched.
    if (!loadScript(options, commands, error)) {
        std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), error.c_str());
        return 2;
    }
    DataFolderLock folderLock;  // held until the run ends
    // A folder that cannot be taken gives status 1, while a bad script or a window that cannot
    // open gives 2.
    if (!setUpFiles(options, folderLock, error)) {
        std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), error.c_str());
        return 1;
    }
    return options.headless ? runHeadless(app, options, std::move(commands))
                            : runWindow(app, options, std::move(commands));
}

// The short way for a program without checks of its own between parsing and running. `defaults` is
// a copy, so parsing into it does not change the caller's options.
int runMain(Application& app, int argc, const char* const* argv, RunOptions defaults) {
    std::string error;
    if (!parseRunOptions(argc, argv, defaults, error)) {
        std::fprintf(stderr, "%s: %s\n", defaults.programName.c_str(), error.c_str());
        return 2;
    }
    if (defaults.help) {
        std::fputs(usageText(defaults).c_str(), stdout);
        return 0;
    }
    return runApplication(app, defaults);
}

}  // namespace eng
