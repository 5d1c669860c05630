#pragma once
// The window's size and full-screen state from one run to the next, kept in
// the settings store. What the command line says (--window, --fullscreen)
// wins over what was kept.

namespace eng {

class Settings;
struct RunOptions;

class WindowMemory {
public:
    static constexpr const char* WIDTH_KEY = "window_width";
    static constexpr const char* HEIGHT_KEY = "window_height";
    static constexpr const char* FULLSCREEN_KEY = "window_fullscreen";

    explicit WindowMemory(Settings& settings) : settings_(settings) {}

    // The kept size and state into options the command line left open.
    void recall(RunOptions& options) const;
    // The size of the window when not in full screen, in window points.
    void keep(int windowedWidth, int windowedHeight, bool fullscreen);

private:
    Settings& settings_;
};

}  // namespace eng
