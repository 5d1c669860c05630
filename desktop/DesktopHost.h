#pragma once
// The host side of the desktop player: it offers the game the host methods it
// has (analytics, payment, exit dialog, data clearing, vibration, the intro
// video) through the host method table and answers payments from the frame
// loop.
//
// The online battle's methods are offered when the host is given a box to
// show while it looks for an opponent (see BattleDesk). Voice recording is
// answered with a log line only: nothing in the game uses a recording.

#include <memory>
#include <string>

#include "desktop/AnalyticsLog.h"
#include "desktop/BattleDesk.h"
#include "desktop/PaymentDesk.h"

// The answer of a question that loses the player nothing (goes on playing,
// keeps the money): its button is the inviting one.
enum class SafeAnswer { Yes, No };

// What the host needs from the screen: drawn with engine nodes by the
// program, replaced by a recording fake in tests.
class HostUi {
public:
    virtual ~HostUi() = default;
    // Shows a question with two buttons; calls answer(yes) once.
    virtual void confirm(const std::string& question, const std::string& yesText, const std::string& noText,
                         SafeAnswer safe, std::function<void(bool)> answer) = 0;
    // Shakes the picture (and rumbles a game controller) for that long.
    virtual void vibrate(int milliseconds) = 0;
    // Ends the game cleanly: music stopped, settings closed, frame loop ended.
    virtual void quit() = 0;
    // Plays the video file over the game and calls finished() once, at its
    // end, on a skip, or at once when it cannot be played.
    virtual void playVideo(const std::string& file, std::function<void()> finished) = 0;
};

struct DesktopHostOptions {
    PayPolicy payPolicy = PayPolicy::Ask;
    std::string analyticsPath;  // usually <data folder>/analytics.jsonl
    BattleDeskOptions battle;
};

class DesktopHost {
public:
    // Without a `battleUi` the online battle's methods are not offered.
    DesktopHost(HostUi& ui, const DesktopHostOptions& options, BattleUi* battleUi = nullptr);
    ~DesktopHost();  // takes its methods out of the table
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Puts the host methods into the host method table.
    void install();
    void uninstall();
    // Once per frame, with the frame's game time.
    void update(double frameSeconds = 1.0 / 60);

    AnalyticsLog& analytics() { return analytics_; }
    PaymentDesk& payments() { return payments_; }
    BattleDesk* battle() { return battle_.get(); }

    // The host methods, also called directly by tests.
    void showExitDialog();
    void cleanApplicationData();
    void vibratorStart(const std::string& milliseconds);
    // Log lines only: nothing is recorded.
    void beginRecord();
    void stopRecord();
    // Plays the video; its end reaches the game as videoPlayerOver.
    void playGuideVideo(const std::string& file);

private:
    HostUi& ui_;
    AnalyticsLog analytics_;
    PaymentDesk payments_;
    std::unique_ptr<BattleDesk> battle_;
    bool exitAsked_ = false;
    bool installed_ = false;
};
