#pragma once
// The desktop host's screen side, drawn with engine nodes: question boxes on
// the running scene, the shake of the picture, and a clean end of the game.

#include "desktop/DesktopHost.h"

class HostDialog;

class EngineHostUi : public HostUi, public BattleUi {
public:
    // `rumble`: also rumble game controllers; `sound`: videos play their
    // sound (neither in headless runs).
    explicit EngineHostUi(bool rumble = false, bool sound = false) : rumble_(rumble), sound_(sound) {}
    ~EngineHostUi() override;

    static constexpr int SHAKE_ACTION_TAG = 0x5AFE;

    void confirm(const std::string& question, const std::string& yesText, const std::string& noText,
                 SafeAnswer safe, std::function<void(bool)> answer) override;
    void vibrate(int milliseconds) override;
    void quit() override;
    void playVideo(const std::string& file, std::function<void()> finished) override;

    // The box shown while the host looks for an opponent: one cancel button.
    void showSearching(const std::string& text, const std::string& cancelText,
                       std::function<void()> cancelled) override;
    void closeSearching() override;
    void showResult(const BattleResult& result) override;

private:
    HostDialog* searching_ = nullptr;  // retained while up
    bool rumble_;
    bool sound_;
};
