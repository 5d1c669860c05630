// Full screen in and out on an X server with no window manager (Xvfb): each
// time, the window must take the size the picture is drawn for, and the
// picture must fill it, letterboxed, with nothing cut off. The test watches
// the real window and reads the real screen from its own X connection, not
// from what SDL believes.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "TestSupport.h"
#include "engine/backend/Runner.h"
#include "engine/base/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

using namespace eng;
using namespace std::chrono_literals;

namespace {

// The X11, GL and D-Bus libraries SDL loads for a real window keep
// allocations nobody frees and are unloaded before the leak checker looks,
// so they cannot be suppressed by name: what a window run allocates is not
// counted here (the other window tests check our own tear-down).
int runUncounted(Application& app, const RunOptions& o) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const int status = runApplication(app, o);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return status;
}

constexpr int SCREEN_W = 1280, SCREEN_H = 800;

// The design area in four coloured quarters, so a cut or zoomed picture shows.
struct Quarter {
    float x, y;  // design points, origin lower-left
    unsigned char r, g, b;
};
const Quarter kQuarters[] = {
    {0, 240, 220, 30, 30},    // top left: red
    {400, 240, 30, 200, 30},  // top right: green
    {0, 0, 30, 30, 220},      // bottom left: blue
    {400, 0, 230, 230, 230},  // bottom right: light grey
};

class QuartersApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setDesignResolutionSize(800, 480);
        Scene* s = Scene::create();
        for (const Quarter& q : kQuarters) {
            LayerColor* l = LayerColor::create(Color4B(q.r, q.g, q.b, 255), 400, 240);
            l->setPosition(q.x, q.y);
            s->addChild(l);
        }
        Director::getInstance()->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// An X server of our own on a display number it picks itself.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Pixel {
    int r, g, b;
};

// What the screen shows, read by a client of its own.
class Screen {
public:
    explicit Screen(const std::string& name) : x_(XOpenDisplay(name.c_str())) {}
    ~Screen() {
        if (x_) XCloseDisplay(x_);
    }
    bool ok() const { return x_ != nullptr; }

    // The game's top-level window: its place and size on the screen.
    bool gameWindow(XWindowAttributes& out, Window* id = nullptr) {
        Window root = DefaultRootWindow(x_), parent, *children = nullptr;
        unsigned int n = 0;
        bool found = false;
        if (XQueryTree(x_, root, &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n && !found; ++i) {
                char* name = nullptr;
                if (XFetchName(x_, children[i], &name) && name) {
                    found = std::string(name) == "Sharp Eyes" && XGetWindowAttributes(x_, children[i], &out) &&
                            out.map_state == IsViewable;
                    if (found && id) *id = children[i];
                    XFree(name);
                }
            }
            if (children) XFree(children);
        }
        return found;
    }

    // Waits until the game's window is viewable at this size and has kept
    // its place for half a second (moving and resizing are two steps, and
    // the picture follows a frame later); false after `limit`.
    bool waitForWindow(int w, int h, std::chrono::milliseconds limit, XWindowAttributes& at) {
        auto end = std::chrono::steady_clock::now() + limit;
        auto since = std::chrono::steady_clock::now();
        int lastX = -1, lastY = -1;
        while (std::chrono::steady_clock::now() < end) {
            if (gameWindow(at) && at.width == w && at.height == h) {
                if (at.x != lastX || at.y != lastY) {
                    lastX = at.x;
                    lastY = at.y;
                    since = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - since >= 500ms) {
                    return true;
                }
            } else {
                lastX = lastY = -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Resizes the game's window as a player dragging its corner would.
    bool resizeGameWindow(int w, int h) {
        XWindowAttributes at;
        Window id = 0;
        if (!gameWindow(at, &id)) return false;
        XResizeWindow(x_, id, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XFlush(x_);
        return true;
    }

    Pixel pixel(int x, int y) {
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return {-1, -1, -1};
        unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }

private:
    Display* x_;
};

bool near(const Pixel& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 8 && std::abs(p.g - g) <= 8 && std::abs(p.b - b) <= 8;
}

// Checks that the window at `at` shows the whole design area, scaled
// uniformly, centred, with black bars on the long side.
void expectFitted(Screen& screen, const XWindowAttributes& at, const std::string& when) {
    const float scale = std::min(at.width / 800.0f, at.height / 480.0f);
    const int w = static_cast<int>(800 * scale + 0.5f), h = static_cast<int>(480 * scale + 0.5f);
    const int left = at.x + (at.width - w) / 2, top = at.y + (at.height - h) / 2;
    for (const Quarter& q : kQuarters) {
        // Near each outer corner of the quarter and in its middle: a zoomed
        // or shifted picture puts another quarter (or nothing) there.
        const int qx = left + static_cast<int>(q.x * scale), qy = top + h - static_cast<int>((q.y + 240) * scale);
        const int qw = static_cast<int>(400 * scale), qh = static_cast<int>(240 * scale);
        const int xs[] = {qx + 3, qx + qw / 2, qx + qw - 4};
        const int ys[] = {qy + 3, qy + qh / 2, qy + qh - 4};
        for (int x : xs) {
            for (int y : ys) {
                Pixel p = screen.pixel(x, y);
                EXPECT_TRUE(near(p, q.r, q.g, q.b))
                    << when << ": at (" << x << ", " << y << ") the screen shows " << p.r << "," << p.g << "," << p.b
                    << " where the quarter " << int(q.r) << "," << int(q.g) << "," << int(q.b) << " belongs";
            }
        }
    }
    if (top > at.y + 2) {
        Pixel bar = screen.pixel(at.x + at.width / 2, at.y + 1), low = screen.pixel(at.x + at.width / 2, at.y + at.height - 2);
        EXPECT_TRUE(near(bar, 0, 0, 0) && near(low, 0, 0, 0)) << when << ": the bars above and below are not black";
    }
}

TEST(WindowFitTest, FullScreenInAndOutWithoutAWindowManagerKeepsThePictureFitted) {
    Xvfb server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    enginetest::TempDir dir;
    std::string script = dir.file("script.txt");
    // In and out twice, 3 s apart, so a second round trip is checked too.
    std::ofstream(script) << "at 3 key fullscreen\nat 6 key fullscreen\nat 9 key fullscreen\n"
                             "at 12 key fullscreen\nat 14 quit\n";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The software renderer: the test is about the window, not the driver.
    setenv("SDL_RENDER_DRIVER", "software", 1);

    Screen screen(server.display());
    ASSERT_TRUE(screen.ok());
    auto watch = std::async(std::launch::async, [&] {
        for (int round = 1; round <= 2; ++round) {
            const std::string trip = " (round trip " + std::to_string(round) + ")";
            XWindowAttributes at;
            if (!screen.waitForWindow(800, 480, 5s, at)) {
                ADD_FAILURE() << "the window is not 800 x 480 before full screen" << trip;
                return;
            }
            expectFitted(screen, at, "in the window" + trip);
            if (!screen.waitForWindow(SCREEN_W, SCREEN_H, 5s, at)) {
                ADD_FAILURE() << "full screen: the window never covered the " << SCREEN_W << " x " << SCREEN_H
                              << " screen (it is " << at.width << " x " << at.height << ")" << trip;
                return;
            }
            expectFitted(screen, at, "in full screen" + trip);
        }
        XWindowAttributes at;
        if (!screen.waitForWindow(800, 480, 5s, at)) {
            ADD_FAILURE() << "the window did not come back to 800 x 480";
            return;
        }
        expectFitted(screen, at, "back in the window");
    });

    QuartersApp app;
    RunOptions o;
    o.scriptPath = script;
    o.dataDir = dir.file("data");
    EXPECT_EQ(runUncounted(app, o), 0);
    watch.wait();
    Settings::getInstance().close();
}

TEST(WindowFitTest, TheWindowsSizeAndFullScreenAreKeptForTheNextRun) {
    Xvfb server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    enginetest::TempDir dir;
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Screen screen(server.display());
    ASSERT_TRUE(screen.ok());
    auto run = [&](const std::string& script) {
        std::string path = dir.file("script.txt");
        std::ofstream(path) << script;
        QuartersApp app;
        RunOptions o;
        o.scriptPath = path;
        o.dataDir = dir.file("data");
        EXPECT_EQ(runUncounted(app, o), 0);
        Settings::getInstance().close();
    };

    // The player makes the window bigger, then goes to full screen and quits there.
    auto first = std::async(std::launch::async, [&] {
        XWindowAttributes at;
        if (!screen.waitForWindow(800, 480, 5s, at) || !screen.resizeGameWindow(960, 600) ||
            !screen.waitForWindow(960, 600, 3s, at))
            ADD_FAILURE() << "the window could not be made bigger";
    });
    run("at 4 key fullscreen\nat 6 quit\n");
    first.wait();

    // The next run starts in full screen, and out of it the window has its size again.
    auto second = std::async(std::launch::async, [&] {
        XWindowAttributes at;
        if (!screen.waitForWindow(SCREEN_W, SCREEN_H, 5s, at)) {
            ADD_FAILURE() << "the second run did not start in full screen (" << at.width << " x " << at.height << ")";
            return;
        }
        expectFitted(screen, at, "full screen at the start");
        if (!screen.waitForWindow(960, 600, 5s, at)) {
            ADD_FAILURE() << "out of full screen the window is " << at.width << " x " << at.height << ", not 960 x 600";
            return;
        }
        expectFitted(screen, at, "the kept window size");
    });
    run("at 3 key fullscreen\nat 6 quit\n");
    second.wait();
}

}  // namespace
