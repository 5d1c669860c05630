/*
 * Passes requests out to the page's JavaScript and brings its replies back into the frame loop. A
 * request stores its callback and calls the page; a reply moves that callback into the ready_
 * queue, and update() runs it later. Game code therefore never runs inside the page's own call.
 */
#include "web/PageUi.h"

#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

// The page's side of each call is in index.html (window.sharpeyesPage).
EM_JS(void, pageConfirm, (int id, const char* question, const char* yes, const char* no), {
    window.sharpeyesPage.confirm(id, UTF8ToString(question), UTF8ToString(yes), UTF8ToString(no));
});
EM_JS(void, pagePlayVideo, (const char* url), { window.sharpeyesPage.playVideo(UTF8ToString(url)); });
// Browsers without the vibration API lack navigator.vibrate, so the request is then dropped.
EM_JS(void, pageVibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
EM_JS(void, pageAnalytics, (const char* line), { window.sharpeyesPage.analytics(UTF8ToString(line)); });
EM_JS(void, pageEnded, (), { window.sharpeyesPage.ended(); });

PageUi& PageUi::getInstance() {
    static PageUi instance;
    return instance;
}

void PageUi::confirm(const std::string& question, const std::string& yesText, const std::string& noText,
                     std::function<void(bool)> answer) {
    // The id ties the page's reply to its callback, so several questions can be open together. The
    // callback is stored before the page is called.
    const int id = nextId_++;
    asking_[id] = std::move(answer);
    pageConfirm(id, question.c_str(), yesText.c_str(), noText.c_str());
}

void PageUi::playVideo(const std::string& url, std::function<void()> finished) {
    videoFinished_ = std::move(finished);
    pagePlayVideo(url.c_str());
}

void PageUi::vibrate(int milliseconds) { pageVibrate(milliseconds); }

void PageUi::showAnalytics(const std::string& line) { pageAnalytics(line.c_str()); }

void PageUi::showEnded() { pageEnded(); }

void PageUi::update() {
    // An answer may ask again: take this frame's answers first.
    std::deque<std::function<void()>> now;
    // The swap empties ready_ before a callback runs. Anything queued by a callback waits for the
    // next update and cannot disturb this loop.
    now.swap(ready_);
    for (auto& call : now) call();
}

void PageUi::answered(int id, bool yes) {
    auto it = asking_.find(id);
    if (it == asking_.end()) {
        eng::log("host page: an answer to no question (%d)", id);
        return;
    }
    auto answer = std::move(it->second);
    // Removing the entry makes a second reply to the same id fall into the log branch above.
    asking_.erase(it);
    ready_.push_back([answer = std::move(answer), yes] {
        // A question may be asked with a null callback, as the notice in WebApp is; its reply then
        // does nothing.
        if (answer) answer(yes);
    });
}

void PageUi::videoOver() {
    if (!videoFinished_) return;
    ready_.push_back(std::move(videoFinished_));
    // A moved-from std::function has no guaranteed state. Clearing it makes the test above
    // reliable, so a repeated end report queues nothing.
    videoFinished_ = nullptr;
}

void PageUi::backKey() {
    ready_.push_back([] { eng::Director::getInstance()->keyPressed(eng::KeypadKey::Back); });
}

// The page's answers.
extern "C" {
EMSCRIPTEN_KEEPALIVE void sharpeyes_answered(int id, int yes) { PageUi::getInstance().answered(id, yes != 0); }
EMSCRIPTEN_KEEPALIVE void sharpeyes_video_over() { PageUi::getInstance().videoOver(); }
EMSCRIPTEN_KEEPALIVE void sharpeyes_back_key() { PageUi::getInstance().backKey(); }
}
