// The desktop options, the input script format, and a whole headless run of
// a small application driven by a script.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/backend/Runner.h"
#include "engine/backend/Script.h"
#include "engine/base/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

#include <SDL.h>

using namespace eng;

namespace {

// Builds an argument list as main would get it, with a full program path in front. The pointers in
// argv refer to the strings in args, so the program name goes in before they are collected and
// args is left alone afterwards.
bool parse(std::vector<std::string> args, RunOptions& o, std::string& error) {
    args.insert(args.begin(), "/usr/bin/sharpeyes");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(RunOptionsTest, AcceptsTheEngineOptionsAndRegisteredExtras) {
    enginetest::TempDir content;
    RunOptions o;
    // An extra option is registered with its name, the name of its value and a help text. An empty
    // value name makes it a flag, so --cheat takes nothing from the line.
    o.extraOptions = {{"--level", "ID", "start in a level"}, {"--cheat", "", "a flag"}};
    std::string error;
    // Values are given both ways, as the next argument and after an equals sign. The content
    // folder has to be a real one, since a folder that does not exist is refused.
    ASSERT_TRUE(parse({"--headless", "--script", "a.txt", "--data-dir=/tmp/x", "--content", content.str(), "--window",
                       "1280x720", "--level", "305", "--cheat"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "a.txt");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.contentDir, content.str());
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.extras.at("--level"), "305");
    RunOptions windowed;
    ASSERT_TRUE(parse({"--fullscreen"}, windowed, error)) << error;
    EXPECT_TRUE(windowed.fullscreen);
    // Full screen needs a window.
    RunOptions both;
    EXPECT_FALSE(parse({"--headless", "--fullscreen"}, both, error));
    EXPECT_EQ(error, "--fullscreen needs a window; it cannot be given with --headless");
    // A flag has no value to look up, so its presence among the extras is what tells that it was
    // given.
    EXPECT_EQ(o.extras.count("--cheat"), 1u);
    // Only the last part of /usr/bin/sharpeyes is kept as the program name.
    EXPECT_EQ(o.programName, "sharpeyes");

    RunOptions help;
    ASSERT_TRUE(parse({"--help"}, help, error));
    EXPECT_TRUE(help.help);
    // The text is asked for with the options that had extras registered, which is why --level is
    // expected in it beside the engine's own names.
    std::string text = usageText(o);
    for (const char* name : {"--headless", "--script", "--data-dir", "--content", "--window", "--fullscreen", "--level"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

TEST(RunOptionsTest, BadArgumentsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each line breaks one rule. In the third, --headless must not be swallowed as the script's
    // name; 0x480 has the right form but no width, and 99999x480 is too wide; --headless=yes gives
    // a value to a flag.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--script"}, "--script"},
        {{"--script", "--headless"}, "--script"},
        {{"--window", "wide"}, "wide"},
        {{"--window", "0x480"}, "--window"},
        {{"--window=99999x480"}, "--window"},
        {{"--headless=yes"}, "--headless"},
        {{"--content", "/no/such/folder"}, "/no/such/folder"},
        {{"stray"}, "stray"},
        // An empty value is no value, and an option given twice is not a guess.
        {{"--script", ""}, "--script needs a FILE"},
        {{"--data-dir", ""}, "--data-dir needs a DIR"},
        {{"--content", ""}, "--content needs a DIR"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--script", "a.txt", "--script=b.txt"}, "--script is given twice"},
    };
    // Options are made afresh for each case, so an option counts as given twice only when one case
    // holds it twice.
    for (const Case& c : cases) {
        RunOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "error \"" << error << "\" for " << c.args[0];
    }
}

TEST(RunOptionsTest, AContentFolderWithoutTheProgramsFilesIsRefusedNamingThem) {
    enginetest::TempDir content;
    std::filesystem::create_directories(content.file("db"));
    { std::ofstream(content.file("db/guanka.table")) << "id\n"; }
    RunOptions o;
    // Only the first of the three files exists. The error must list both of the others, in this
    // order, rather than stop at the first one missing.
    o.requiredContent = {"db/guanka.table", "ini/config_all.kv", "ini/lang.zh.kv"};
    std::string error;
    EXPECT_FALSE(parse({"--content", content.str()}, o, error));
    EXPECT_NE(error.find("missing ini/config_all.kv, ini/lang.zh.kv"), std::string::npos) << error;

    // The default folder is checked too, not only one given on the line.
    RunOptions defaults;
    defaults.contentDir = content.str();
    defaults.requiredContent = {"db/item.table"};
    EXPECT_FALSE(parse({"--headless"}, defaults, error));
    EXPECT_NE(error.find("db/item.table"), std::string::npos) << error;

    // With its one required file present the same folder is accepted, so the first refusal came
    // from the missing files and not from the folder.
    RunOptions complete;
    complete.requiredContent = {"db/guanka.table"};
    EXPECT_TRUE(parse({"--content", content.str()}, complete, error)) << error;
}

TEST(ScriptTest, ParsesCommandsAndSortsThemByTime) {
    // Eleven lines make nine commands, since the remark and the blank line are skipped. The drag
    // at 3 is written before the tap at 2.5 to show the sorting.
    const std::string text =
        "# warm-up\n"
        "at 3 drag 600 200 100 200 0.4\n"
        "at 2.5 tap 400 240\n"
        "\n"
        "at 4 shot menu.png\n"
        "at 4 key back\n"
        "at 5 down 1 10 20\n"
        "at 5 accel 0 0 -1\n"
        "at 6 log hello there\n"
        "at 7 clock +3600\n"
        "at 9 quit\n";
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(parseScript(text, c, error)) << error;
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(c[0].at, 2.5);
    EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Drag);
    EXPECT_FLOAT_EQ(c[1].x2, 100);
    EXPECT_DOUBLE_EQ(c[1].duration, 0.4);
    EXPECT_EQ(c[2].text, "menu.png");
    EXPECT_EQ(c[3].text, "back");  // same time: file order kept
    EXPECT_EQ(c[4].touchId, 1);
    // The text of a log command runs to the end of the line, with the space inside it kept.
    EXPECT_EQ(c[6].text, "hello there");
    EXPECT_EQ(c[8].kind, ScriptCommand::Kind::Quit);
}

TEST(ScriptTest, ErrorsGiveTheLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"at 1 tap 400\n", "line 1"},
        {"at 1 quit\nat x tap 1 2\n", "line 2"},
        {"at -1 quit\n", "line 1"},
        {"tap 1 2\n", "line 1"},
        {"at 1 dance\n", "dance"},
        {"at 1 key home\n", "key"},
        {"at 1 down one 2 3\n", "down"},
        {"at 1 drag 1 2 3 4 -1\n", "negative"},
        // Beyond a day a headless run would never reach the line.
        {"at 1e30 quit\n", "beyond a day"},
        {"at 86401 quit\n", "beyond a day"},
        {"at 1 drag 1 2 3 4 1e5\n", "more than a day"},
        {"at 1 tap 1e300 2\n", "tap"},
        {"at 1 clock 1e300\n", "out of range"},
        {"at 1 clock +1e21\n", "out of range"},
    };
    for (const auto& [text, mentions] : cases) {
        std::vector<ScriptCommand> c;
        std::string error;
        EXPECT_FALSE(parseScript(text, c, error)) << text;
        EXPECT_NE(error.find(mentions), std::string::npos) << "error \"" << error << "\" for " << text;
        // A script with one bad line hands over nothing, not even the good commands before it, so
        // a caller cannot play half a script.
        EXPECT_TRUE(c.empty());
    }
}

// A one-layer game that counts taps and drags and stores them.
class TapCounter : public Layer {
public:
    // The colour fills the layer, and the screenshot test later looks for its red value of 200.
    // The layer is autoreleased, so a caller has to add it to a parent to keep it.
    static TapCounter* create() {
        auto* l = new TapCounter();
        l->init();
        l->setTouchEnabled(true);
        l->setKeypadEnabled(true);
        l->addChild(LayerColor::create(Color4B(200, 40, 40, 255)));
        l->autorelease();
        return l;
    }
    // Accepts a touch wherever it lands, so the taps at (400, 240) and (10, 10) both go on to be
    // counted.
    bool touchBegan(Touch*) override { return true; }
    // The scripted drag goes left from 600 to 100 in 0.4 seconds, about 20 points a frame at 60
    // frames a second, so each of its moves should be at least 1 point from the start. The count
    // kept here must therefore stay 0.
    void touchMoved(Touch* t) override {
        // A scripted tap never moves; a drag moves a step every frame.
        if (t->getStartLocation().x - t->getLocation().x < 1) {
            Settings::getInstance().setIntegerForKey("still moves", Settings::getInstance().getIntegerForKey("still moves") + 1);
        }
    }
    void touchEnded(Touch* t) override {
        // Movement to the left is negative. The drag ends at 100 - 600 = -500, below -100, and
        // counts as a drag; a tap ends where it began, at 0, and counts as a tap.
        float dx = t->getLocation().x - t->getStartLocation().x;
        Settings::getInstance().setIntegerForKey(dx < -100 ? "drags" : "taps",
                                                 Settings::getInstance().getIntegerForKey(dx < -100 ? "drags" : "taps") + 1);
    }
    // Ends the run from inside the game, which lets a back key in a script or an Escape in a
    // window finish a test before the script's own quit.
    void keyBackClicked() override { Director::getInstance()->end(); }
};

// Stands in for the game in the runner tests. It shows one TapCounter and notes how often it was
// launched and when it went away and came back, so a test can read these after the run is over.
class DemoApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // Counted before the failure check, so a launch that fails is counted too, and 0 means
        // that the runner did not get as far as launching.
        ++launches;
        if (failLaunch) return false;
        Scene* s = Scene::create();
        s->addChild(TapCounter::create());
        Director::getInstance()->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {
        hooks.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        // The frame number is noted before the animation starts again, so it tells how many frames
        // had run by the time the game came back.
        hooks.push_back("foreground after frame " + std::to_string(Director::getInstance()->getTotalFrames()));
        Director::getInstance()->startAnimation();
    }
    std::vector<std::string> hooks;
    int launches = 0;
    bool failLaunch = false;
};

class RunnerTest : public ::testing::Test {
protected:
    // The settings are one shared object, so they are closed after each test. Otherwise the next
    // one would start with this test's store open.
    void TearDown() override { Settings::getInstance().close(); }
    // The temporary stream is closed at the end of its statement, so the whole script is on disk
    // before the runner gets its path.
    std::string writeScript(const std::string& text) {
        std::string path = dir.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }
    // Each test gets a data folder of its own, so the counts it reads back come from its own run.
    RunOptions options() {
        RunOptions o;
        o.headless = true;
        o.dataDir = dir.file("data");
        return o;
    }
    enginetest::TempDir dir;
};

TEST_F(RunnerTest, HeadlessRunPlaysTheScriptAndTakesShots) {
    DemoApp app;
    RunOptions o = options();
    // By the quit at 3 there have been two taps, at 0.5 and 2.5, and one drag from 1 to 1.4. The
    // shot at 2 falls after the drag is over, and the tap at 4 is there to show that nothing is
    // played after the quit.
    o.scriptPath = writeScript("at 0.5 tap 400 240\nat 1 drag 600 200 100 200 0.4\nat 2 shot " +
                               dir.file("shot.png") + "\nat 2.5 tap 10 10\nat 3 quit\nat 4 tap 1 1\n");
    EXPECT_EQ(runApplication(app, o), 0);
    EXPECT_EQ(app.launches, 1);
    Image shot;
    ASSERT_TRUE(shot.initWithFile(dir.file("shot.png")));
    EXPECT_EQ(shot.width(), 800);
    EXPECT_EQ(shot.pixelAt(400, 240).r, 200);
    // The data folder got the settings, with what the game stored.
    Settings& s = Settings::getInstance();
    // The store is opened again by its path, so the counts below are those the run left on disk.
    ASSERT_TRUE(s.open(dir.file("data") + "/settings.sqlite"));
    EXPECT_EQ(s.getIntegerForKey("taps"), 2);  // the tap after quit never happened
    EXPECT_EQ(s.getIntegerForKey("drags"), 1);
    EXPECT_EQ(s.getIntegerForKey("still moves"), 0);
}

TEST_F(RunnerTest, BackgroundStopsFramesUntilTheForeground) {
    DemoApp app;
    RunOptions o = options();
    // The second background comes while the game is already away and must not call the hook again.
    // The foreground at 1.5 still has to be reached although no frames are drawn, so script time
    // goes on meanwhile. At 60 frames a second, half a second gives the 30 frames expected.
    o.scriptPath = writeScript("at 0.5 background\nat 0.6 background\nat 1.5 foreground\nat 2 quit\n");
    EXPECT_EQ(runApplication(app, o), 0);
    // 30 frames before going away, none during the second spent away.
    EXPECT_EQ(app.hooks, (std::vector<std::string>{"background", "foreground after frame 30"}));
}

TEST_F(RunnerTest, TheGameCanEndTheRunAndAFailedShotIsReported) {
    DemoApp app;
    RunOptions o = options();
    // The shot's folder does not exist, so it cannot be written. The run carries on to the back
    // key, which ends it long before the quit at 30, and the failed shot shows only in the exit
    // status of 1.
    o.scriptPath = writeScript("at 0.2 shot " + dir.file("missing/dir/x.png") + "\nat 0.5 key back\nat 30 quit\n");
    EXPECT_EQ(runApplication(app, o), 1);
    EXPECT_FALSE(Director::getInstance()->isEnding());  // left clean for the next run
}

TEST_F(RunnerTest, UnreadableOrBadScriptsExitWithStatus2) {
    DemoApp app;
    RunOptions o = options();
    o.scriptPath = dir.file("absent.txt");
    // What went wrong is told on the error stream, so that is captured to check that the message
    // names the file.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app, o), 2);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("absent.txt"), std::string::npos) << said;

    // The first line is good and the second is not. The whole script is read before the game is
    // launched, so the tap is not played either.
    o.scriptPath = writeScript("at 1 tap 1 2\nat 2 wobble\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app, o), 2);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    EXPECT_EQ(app.launches, 0);  // nothing started

    // Here the arguments go through runMain, which parses them itself. A bad option ends with the
    // same status, 2, as a bad script.
    const char* argv[] = {"sharpeyes", "--window", "big"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(runMain(app, 3, argv), 2);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("big"), std::string::npos) << said;
}

// The window path under SDL's dummy video driver: the mouse is finger 0 and
// Escape is the back key.
class PushingApp : public DemoApp {
public:
    bool applicationDidFinishLaunching() override {
        // The scene is set up first, so the layer that takes the touch and the key is there before
        // the events are handled.
        DemoApp::applicationDidFinishLaunching();
        // SDL copies the event into its queue, so passing a local one is enough.
        auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = 400;
        down.button.y = 240;
        push(down);
        // The release keeps the position and button of the press. With no movement between them
        // the layer counts one tap.
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        push(up);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        // Pushed last, and SDL hands events out in order, so the tap is counted before Escape ends
        // the run.
        push(key);
        return true;
    }
};

TEST_F(RunnerTest, WindowRunTakesTheMouseAsAFingerAndEscapeAsBack) {
    // With no display SDL falls back to its offscreen driver, whose EGL stack
    // leaks under the leak checker; the window itself is what is under test.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    PushingApp app;
    RunOptions o = options();
    o.headless = false;
    o.scriptPath = writeScript("at 20 quit\n");  // a safety net; Escape ends it first
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(runApplication(app, o), 0);
    // The script would quit only at 20 seconds, so ending within 10 shows that Escape did it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    Settings& s = Settings::getInstance();
    ASSERT_TRUE(s.open(dir.file("data") + "/settings.sqlite"));
    EXPECT_EQ(s.getIntegerForKey("taps"), 1);
}

TEST_F(RunnerTest, AFailedLaunchEndsWithStatus1) {
    DemoApp app;
    // The launch returns false before it makes a scene. The status is 1, unlike the 2 for
    // arguments or scripts that cannot be used.
    app.failLaunch = true;
    RunOptions o = options();
    o.maxSeconds = 1;
    // Captured only to keep the expected complaint out of the test output; its wording is not
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app, o), 1);
    testing::internal::GetCapturedStderr();
}

}  // namespace
