#pragma once
// What the web host shows and asks through the page around the canvas
// (index.html): question boxes as HTML dialogs, the browser's own <video>,
// vibration, the analytics log panel. The page's answers arrive through
// exported functions outside the frame loop; they are queued here and handed
// on from update(), on the frame loop, as the desktop host's are.

#include <deque>
#include <functional>
#include <map>
#include <string>

class PageUi {
public:
    static PageUi& getInstance();

    // Shows an HTML question box; answer(yes) is called once, from update().
    void confirm(const std::string& question, const std::string& yesText, const std::string& noText,
                 std::function<void(bool)> answer);
    // Plays the file (a path the page can fetch) in the page's <video> over
    // the canvas; finished() once, from update(): at its end, on a skip, or at
    // once when the file is missing or cannot be played.
    void playVideo(const std::string& url, std::function<void()> finished);
    void vibrate(int milliseconds);
    // One line in the page's analytics panel.
    void showAnalytics(const std::string& line);
    // The game ended (the player confirmed the exit): the page says so.
    void showEnded();

    // Once a frame.
    void update();

    // From the page.
    void answered(int id, bool yes);
    void videoOver();
    // The phone browser's back button.
    void backKey();

private:
    PageUi() = default;
    int nextId_ = 1;
    std::map<int, std::function<void(bool)>> asking_;
    std::deque<std::function<void()>> ready_;
    std::function<void()> videoFinished_;
};
