#pragma once
// The host side of the game in the browser: the same host methods as the
// desktop host, answered through the page (PageUi): analytics to the page's
// log panel and a file of the data folder, the payment sandbox as an HTML
// approve/decline box, the exit question, clearing data, vibration through
// the browser, the intro video in the page's <video>, and the race.

#include <string>

#include "desktop/AnalyticsLog.h"
#include "desktop/PaymentDesk.h"
#include "web/WebBattle.h"

class WebHost {
public:
    explicit WebHost(const std::string& dataFolder);
    ~WebHost();  // takes its methods out of the table
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void install();
    void uninstall();
    // Once per frame, with the frame's game time.
    void update(double frameSeconds);

    void showExitDialog();
    void cleanApplicationData();
    void vibratorStart(const std::string& milliseconds);
    void playGuideVideo(const std::string& file);

private:
    void sceneStarted(const std::string& scene);
    void analyticsEvent(const std::string& text);

    AnalyticsLog analytics_;
    PaymentDesk payments_;
    WebBattle battle_;
    bool exitAsked_ = false;
    bool installed_ = false;
};
