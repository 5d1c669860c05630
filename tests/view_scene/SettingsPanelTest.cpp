// The start menu on the keyboard and the settings panel of its gear: the
// focus goes round the menu's buttons, Enter presses them, the volumes and
// the calm screen are kept in the player record and the volumes reach the
// sound engine at once (a switched-off sound silences its channel).

#include "SceneTestSupport.h"

#include "View/Dialog/SettingsDialog.h"
#include "View/Dialog/VolumeSlider.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "View/Scene/StartMenuScene/StartNewMenuLayer.h"
#include "View/Scene/VideoScene.h"
#include "app/AudioHelper.h"
#include "engine/base/Array.h"
#include "engine/core/AudioEngine.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "player/LanguageSetting.h"
#include "player/PlayerSettings.h"
#include "services/texts/LangFactory.h"

namespace {

using scenetest::SceneTest;

// The tests work the menu as a player without a mouse would: Tab until the wanted item has the
// focus, then Enter. What they change is checked in the player record and, for the volumes, in the
// sound engine too.
class SettingsPanelTest : public SceneTest {
protected:
    StartNewMenuLayer* openMenu() {
        StartMenuScene* menuScene = StartMenuScene::scene();
        runScene(menuScene);
        backend->step(2);
        for (eng::Node* child : menuScene->getChildren())
            if (auto* layer = dynamic_cast<StartNewMenuLayer*>(child)) return layer;
        ADD_FAILURE() << "no menu layer";
        return nullptr;
    }
    // A frame follows each key, so the next look at the focus or the record sees its effect.
    void press(eng::NavigationKey key) {
        backend->navigationKey(key);
        backend->step(1);
    }
    // Tabs until the item is framed; false when it never is.
    bool tabTo(eng::MenuFocus& focus, eng::MenuItem* item) {
        // Looks before it presses, so an item that already has the focus costs no key. Twelve
        // presses bound the search, and the check after the loop covers the last of them.
        for (int i = 0; i < 12; ++i) {
            if (focus.focusedItem() == item) return true;
            press(eng::NavigationKey::Tab);
        }
        return focus.focusedItem() == item;
    }
    // Null simply means that no panel is open; one test expects that after Escape.
    SettingsDialog* panelOn(StartNewMenuLayer* menu) {
        for (eng::Node* child : menu->getChildren())
            if (auto* panel = dynamic_cast<SettingsDialog*>(child)) return panel;
        return nullptr;
    }
    // Two stages: the gear is pressed first, because the settings button is among the small ones
    // that it unfolds.
    SettingsDialog* openPanelByKeyboard(StartNewMenuLayer* menu) {
        EXPECT_TRUE(tabTo(menu->getKeyFocus(), menu->getOptionsButton()));
        press(eng::NavigationKey::Enter);
        seconds(0.7);  // the small buttons come out
        // The settings button is the fourth small one, after music, start over and about. The
        // array hands out its base type, hence the cast.
        auto* settings = static_cast<eng::MenuItem*>(menu->getOptionButtons()->objectAtIndex(3));
        EXPECT_TRUE(tabTo(menu->getKeyFocus(), settings)) << "the unfolded buttons can be reached";
        press(eng::NavigationKey::Enter);
        // Time for the panel to come in before it is searched for and used.
        seconds(1.5);
        return panelOn(menu);
    }
    // Asks the engine, on a scale from 0 to 1, while PlayerSettings keeps whole percent: 70 in the
    // record is 0.7 here. Comparing both shows that a volume was stored and also applied.
    static float musicVolume() { return eng::AudioEngine::getInstance().getBackgroundMusicVolume(); }
    static float effectVolume() { return eng::AudioEngine::getInstance().getEffectsVolume(); }
};

TEST_F(SettingsPanelTest, TabMovesAVisibleFocusOverTheMenuAndEnterStarts) {
    StartNewMenuLayer* menu = openMenu();
    eng::MenuFocus& focus = menu->getKeyFocus();
    press(eng::NavigationKey::Tab);
    EXPECT_EQ(focus.focusedItem(), menu->getStartButton()) << "the first button in reading order";
    press(eng::NavigationKey::Right);
    EXPECT_EQ(focus.focusedItem(), menu->getVsButton());
    // Left goes back from the versus button to the start button, so Enter starts the game and not
    // a match.
    press(eng::NavigationKey::Left);
    press(eng::NavigationKey::Enter);
    backend->step(2);
    EXPECT_EQ(sent("do_play,"), 1);
    EXPECT_NE(dynamic_cast<VideoScene*>(running()), nullptr);
}

TEST_F(SettingsPanelTest, TheVolumesAreKeptAndHeardAtOnce) {
    // An older record has no volumes: the music's old 70 % and full effects.
    EXPECT_EQ(PlayerSettings::musicVolume(), 70);
    EXPECT_EQ(PlayerSettings::effectVolume(), 100);
    StartNewMenuLayer* menu = openMenu();
    // Opening the menu is enough to bring the stored volume to the engine; no panel has been
    // opened yet.
    EXPECT_FLOAT_EQ(musicVolume(), 0.7f);
    SettingsDialog* panel = openPanelByKeyboard(menu);
    ASSERT_NE(panel, nullptr);

    // The music's − button, twice by the keyboard.
    eng::MenuFocus& focus = panel->getKeyFocus();
    // In reading order the close button is item 0, so the music's minus button is item 1.
    const std::vector<eng::MenuItem*> buttons = focus.reachableItems();
    ASSERT_GE(buttons.size(), 5u) << "close, music − and +, effects − and +, calm";
    eng::MenuItem* musicDown = buttons[1];
    ASSERT_TRUE(tabTo(focus, musicDown));
    press(eng::NavigationKey::Enter);
    press(eng::NavigationKey::Enter);
    // Two presses took the volume from 70 to 50, ten points each. Slider, record and engine must
    // agree on it.
    EXPECT_EQ(panel->getMusicSlider()->percent(), 50);
    EXPECT_EQ(PlayerSettings::musicVolume(), 50);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);

    // The sound effects' slider by the finger: a drag to its left quarter.
    VolumeSlider* effects = panel->getEffectsSlider();
    // Touches are given in screen points, so places on the track are converted from the slider's
    // own. At 30 points along the track the volume is 25, a quarter of the way.
    const eng::Vec2 left = effects->convertToWorldSpace(eng::Vec2(0, VolumeSlider::TRACK_HEIGHT / 2));
    const eng::Vec2 quarter = effects->convertToWorldSpace(eng::Vec2(30, VolumeSlider::TRACK_HEIGHT / 2));
    backend->touchDown(0, left);
    backend->step(1);
    backend->touchMove(0, quarter);
    backend->step(1);
    backend->touchUp(0, quarter);
    backend->step(1);
    EXPECT_EQ(effects->percent(), 25);
    EXPECT_FLOAT_EQ(effectVolume(), 0.25f);

    // Escape closes the panel as its close button; the record keeps both.
    backend->keyBack();
    // Time for the panel to leave the menu before its children are searched.
    seconds(1);
    EXPECT_EQ(panelOn(menu), nullptr);
    EXPECT_EQ(exitQuestions, 0) << "Escape closed the panel, it did not ask to quit";
    // Reloading drops the values held in memory, so the two checks below read what was really
    // stored.
    UserData::reload();
    EXPECT_EQ(PlayerSettings::musicVolume(), 50);
    EXPECT_EQ(PlayerSettings::effectVolume(), 25);

    // The music switch off silences the music channel whatever the volume,
    // so the intro video's sound on it is silent too.
    AudioHelper::setPlayMusicEnabled(false);
    // Combines the switch with the stored volume: with 50 in the record the engine gets 0 while
    // the switch is off. The record is not overwritten, so switching on brings back 0.5.
    AudioHelper::applyPlayerVolumes();
    EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
    AudioHelper::setPlayMusicEnabled(true);
    AudioHelper::applyPlayerVolumes();
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
}

TEST_F(SettingsPanelTest, TheCalmScreenSwitchIsKeptAndSaysWhichWayItIs) {
    StartNewMenuLayer* menu = openMenu();
    SettingsDialog* panel = openPanelByKeyboard(menu);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(PlayerSettings::calmScreen());
    // The button carries its state as a word, so the test checks the label along with the record
    // after each press, on first and then off.
    ExtMenuItemImage* calm = panel->getCalmButton();
    ASSERT_TRUE(tabTo(panel->getKeyFocus(), calm));
    press(eng::NavigationKey::Enter);
    EXPECT_TRUE(PlayerSettings::calmScreen());
    EXPECT_EQ(calm->getTextLabel()->getString(), "开");
    press(eng::NavigationKey::Enter);
    EXPECT_FALSE(PlayerSettings::calmScreen());
    EXPECT_EQ(calm->getTextLabel()->getString(), "关");
}

TEST_F(SettingsPanelTest, TheLanguageRowKeepsTheChoiceAndAppliesIt) {
    StartNewMenuLayer* menu = openMenu();
    SettingsDialog* panel = openPanelByKeyboard(menu);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getEnglishButton(), nullptr);
    ASSERT_NE(panel->getChineseButton(), nullptr);
    // Empty until the player has picked a language, which keeps "not chosen" apart from a choice
    // of Chinese.
    EXPECT_EQ(LanguageSetting::chosen(), "");

    ASSERT_TRUE(tabTo(panel->getKeyFocus(), panel->getEnglishButton()));
    press(eng::NavigationKey::Enter);
    EXPECT_EQ(LanguageSetting::chosen(), "en");
    // The choice takes effect on the shared text factory at once, not only at the next start.
    EXPECT_EQ(LangFactory::sharedLangFactory()->language(), "en");
    UserData::reload();
    EXPECT_EQ(LanguageSetting::chosen(), "en") << "kept in the record";

    // Choosing Chinese also leaves the shared factory in Chinese for the tests that follow.
    ASSERT_TRUE(tabTo(panel->getKeyFocus(), panel->getChineseButton()));
    press(eng::NavigationKey::Enter);
    EXPECT_EQ(LanguageSetting::chosen(), "zh");
    EXPECT_EQ(LangFactory::sharedLangFactory()->language(), "zh");
}

TEST_F(SettingsPanelTest, BadStoredVolumesReadAsTheDefaults) {
    // The limits 0 and 100 are valid and read as they are. An empty text, letters, -5 and 101 give
    // the default 70; a stored number out of range is not moved to the nearest limit.
    const struct {
        const char* stored;
        int music;
    } cases[] = {{"", 70}, {"abc", 70}, {"-5", 70}, {"101", 70}, {"0", 0}, {"100", 100}, {"35", 35}};
    for (const auto& c : cases) {
        // Written straight into the record, past the setter, which would have corrected the
        // number.
        UserData::sharedUserData()->setAttr_V(PlayerSettings::MUSIC_VOLUME, c.stored);
        EXPECT_EQ(PlayerSettings::musicVolume(), c.music) << '"' << c.stored << '"';
    }
    // The setter does clamp: 140 is stored as 100, whereas a stored 101 reads as 70.
    PlayerSettings::setMusicVolume(140);
    EXPECT_EQ(PlayerSettings::musicVolume(), 100) << "kept within 0-100";
}

}  // namespace
