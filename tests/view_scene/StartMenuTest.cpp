// The start menu: its buttons, the gear and its guard, the music switch, the
// jiecao, the girl's run, the about and start-over pages.

#include "SceneTestSupport.h"

#include <fstream>
#include <sstream>

#include "View/Map/MapBackGroundLayer.h"
#include "View/Scene/LoadingScene.h"
#include "View/Scene/ResetDataLayer.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "View/Scene/StartMenuScene/StartNewMenuLayer.h"
#include "View/Scene/UsItroduce.h"
#include "app/GameVersion.h"
#include "services/events/ComEventDispacher.h"
#include "services/texts/LangFactory.h"
#include "engine/base/Array.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace {

using scenetest::SceneTest;

// Which of the run cycles the girl is showing.
std::string shownCycle(eng::Sprite* girl) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    char name[32];
    // The left run has 18 frames, 1 to 18, and the right run below has 21 to 38. The displayed
    // frame is compared with each, as the sprite is asked only about single frames.
    for (int i = 1; i <= 18; ++i) {
        std::snprintf(name, sizeof name, "fanpao%d.png", i);
        if (girl->isFrameDisplayed(frames.spriteFrameByName(name))) return "left";
    }
    for (int i = 21; i <= 38; ++i) {
        std::snprintf(name, sizeof name, "zoupao%d.png", i);
        if (girl->isFrameDisplayed(frames.spriteFrameByName(name))) return "right";
    }
    // Whatever is in neither run counts as "walk", so this answer also covers any other picture
    // she may show.
    return "walk";
}

// Opens the real menu scene and taps its buttons at their places on screen. Results are read from
// the record, the host's lists, the sound requests and the layer's own state.
class StartMenuTest : public SceneTest {
protected:
    StartNewMenuLayer* openMenu() {
        StartMenuScene* menuScene = StartMenuScene::scene();
        // May be called several times in a test: the first menu starts the director, each later
        // one replaces the running scene, as a new visit to the menu does.
        if (running()) {
            eng::Director::getInstance()->replaceScene(menuScene);
        } else {
            eng::Director::getInstance()->runWithScene(menuScene);
        }
        // Frames for the new scene to become the running one and set itself up before its layer is
        // handed out.
        backend->step(2);
        for (eng::Node* child : menuScene->getChildren())
            if (auto* layer = dynamic_cast<StartNewMenuLayer*>(child)) return layer;
        ADD_FAILURE() << "no menu layer";
        return nullptr;
    }
    // Where a node of the menu layer is on screen (the layer sits at 0, 0).
    static eng::Vec2 at(eng::Node* node) {
        // A position is given in the parent's space, so the parent converts it. The node's own
        // scale plays no part, which lets the tests aim at a folded button of scale 0.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // 0 is the music switch, 1 start over, 2 the about page.
    eng::MenuItem* smallButton(StartNewMenuLayer* menu, int index) {
        return static_cast<eng::MenuItem*>(menu->getOptionButtons()->objectAtIndex(index));
    }
    // 1 means that the music is off, 0 that it is on.
    int stopMusic() const { return UserData::sharedUserData()->getAttrValue("STOPMUSIC"); }
};

TEST_F(StartMenuTest, TheFirstVisitIsReportedOnceAndEveryVisitNamesTheScreen) {
    openMenu();
    openMenu();
    // Both visits share one record, so the events of the first visit must not come again, while
    // the screen's name is sent for each.
    EXPECT_EQ(sent("do_register,"), 1);
    EXPECT_EQ(sent("kaishi,"), 1);
    EXPECT_EQ(sent("startScene"), 2);
}

TEST_F(StartMenuTest, ASecondGearTapWithinSixTenthsOfASecondIsIgnored) {
    StartNewMenuLayer* menu = openMenu();
    const eng::Vec2 gear = at(menu->getOptionsButton());
    backend->tap(gear);
    EXPECT_FALSE(menu->areOptionsClosed());
    seconds(0.3);
    // About 0.3 s after the first tap, so it is ignored. The third tap comes at about 0.7 s and
    // counts, though only 0.4 s after this one: an ignored tap does not start the wait again.
    backend->tap(gear);
    EXPECT_FALSE(menu->areOptionsClosed()) << "too soon: still open";
    seconds(0.4);
    EXPECT_EQ(smallButton(menu, 2)->getScale(), 1.0f) << "all three have grown";
    backend->tap(gear);
    EXPECT_TRUE(menu->areOptionsClosed());
    seconds(0.5);
    // Half a second is enough for the buttons to fold to exactly 0.
    EXPECT_EQ(smallButton(menu, 0)->getScale(), 0.0f);
}

TEST_F(StartMenuTest, FoldedSmallButtonsCannotBeHit) {
    StartNewMenuLayer* menu = openMenu();
    // Each tapped button would leave a trace: the first would change this value, the third would
    // send "do_team,".
    const int before = stopMusic();
    backend->tap(at(smallButton(menu, 0)));
    backend->tap(at(smallButton(menu, 2)));
    seconds(0.2);
    EXPECT_EQ(stopMusic(), before);
    EXPECT_EQ(sent("do_team,"), 0);
}

// The caption beside a small button of the gear ("" when it has none).
std::string captionOf(eng::Node* button) {
    // The plate hangs on the button itself, found by its tag, and the words are the plate's first
    // child. So the caption takes on the button's scale.
    eng::Node* plate = button->getChildByTag(StartNewMenuLayer::CAPTION_TAG);
    if (!plate || plate->getChildren().empty()) return "";
    auto* label = dynamic_cast<eng::LabelTTF*>(plate->getChildren().front());
    return label ? label->getString() : "";
}

TEST_F(StartMenuTest, TheGearsSmallButtonsSayWhatTheyDoInThePlayersLanguage) {
    StartNewMenuLayer* menu = openMenu();
    EXPECT_EQ(captionOf(smallButton(menu, 0)), "音乐");
    EXPECT_EQ(captionOf(smallButton(menu, 1)), "重来");
    EXPECT_EQ(captionOf(smallButton(menu, 2)), "关于");

    ASSERT_TRUE(LangFactory::sharedLangFactory()->setLanguage(LangFactory::EN));
    // The captions are read from a newly opened menu, so the language is changed before it is
    // built.
    menu = openMenu();
    EXPECT_EQ(captionOf(smallButton(menu, 0)), "Music");
    EXPECT_EQ(captionOf(smallButton(menu, 1)), "Restart");
    EXPECT_EQ(captionOf(smallButton(menu, 2)), "About");
    // They grow and fold with their buttons: no word hangs in the air when folded.
    EXPECT_EQ(smallButton(menu, 0)->getScale(), 0.0f);
    // The text factory is shared and SetUp does not set its language, so the test puts Chinese
    // back for those after it.
    LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
}

TEST_F(StartMenuTest, InEnglishTheWordedPicturesComeFromTheEnglishFolder) {
    // The start button's words are drawn into its picture, once per language.
    const std::string button = "sbResources/StartInterface/beginScene/kaishiyouxi1.png";
    auto loaded = [](const std::string& path) {
        // The cache's keys may have folders in front, so only the end of a key is compared, and it
        // must begin at a folder border: "/x/content/a.png" matches "content/a.png",
        // "/x/mycontent/a.png" does not.
        for (const std::string& key : eng::TextureCache::getInstance().keys())
            if (key.size() >= path.size() && key.compare(key.size() - path.size(), path.size(), path) == 0 &&
                (key.size() == path.size() || key[key.size() - path.size() - 1] == '/'))
                return true;
        return false;
    };
    ASSERT_TRUE(LangFactory::sharedLangFactory()->setLanguage(LangFactory::EN));
    openMenu();
    EXPECT_TRUE(loaded("lang/en/" + button));
    LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
    openMenu();
    // With "content/" in front the English picture cannot pass for the Chinese one: its path has
    // "lang/en/" at that place.
    EXPECT_TRUE(loaded("content/" + button)) << "the Chinese picture on the next screen";
}

TEST_F(StartMenuTest, TheMusicSwitchFollowsAndStoresStopMusic) {
    // Stored before the menu opens, because the menu takes the sound switches from it; SetUp had
    // switched both on.
    UserData::sharedUserData()->setAttrValue("STOPMUSIC", 1);
    StartNewMenuLayer* menu = openMenu();
    EXPECT_FALSE(AudioHelper::getPlayMusicEnabled());
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());
    EXPECT_EQ(menu->getMusicToggle()->getSelectedIndex(), 0u) << "the off picture";

    backend->tap(at(menu->getOptionsButton()));
    // The small buttons need this time to grow; while folded they take no tap.
    seconds(0.5);
    const eng::Vec2 toggle = at(smallButton(menu, 0));
    backend->tap(toggle);
    EXPECT_EQ(stopMusic(), 0);
    EXPECT_TRUE(AudioHelper::getPlayMusicEnabled());
    EXPECT_TRUE(AudioHelper::isPlayingBgMusic());
    // Only switching the music off is reported: still 0 after switching on, 1 after the tap below.
    EXPECT_EQ(sent("do_music,"), 0);

    backend->tap(toggle);
    EXPECT_EQ(stopMusic(), 1);
    EXPECT_FALSE(AudioHelper::getPlayMusicEnabled());
    // The one button also silences the effects.
    EXPECT_FALSE(AudioHelper::getPlayEffectEnabled());
    EXPECT_EQ(sent("do_music,"), 1);
    EXPECT_GE(audioRequests("pauseMusic"), 1);

    // The next visit starts as the player left it.
    StartNewMenuLayer* again = openMenu();
    // Index 0 again, now from the value the tap stored and not from the one the test wrote at the
    // start.
    EXPECT_EQ(again->getMusicToggle()->getSelectedIndex(), 0u);
}

TEST_F(StartMenuTest, WithMusicOnTheMenuPlaysItsTuneAndShowsTheOnPicture) {
    StartNewMenuLayer* menu = openMenu();
    EXPECT_TRUE(AudioHelper::isPlayingBgMusic());
    // The right tune must be playing, not just any: the music type is the menu's.
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_MENU);
    EXPECT_EQ(menu->getMusicToggle()->getSelectedIndex(), 1u);
}

TEST_F(StartMenuTest, TheJiecaoPlaysOncePerVisitButAlwaysSendsTheGirlRunning) {
    StartNewMenuLayer* menu = openMenu();
    // The handler is called directly, without a sender, so the test does not depend on where the
    // button stands.
    menu->jieCaoBtnOnClick(nullptr);
    seconds(0.5);
    // A second press in the same visit: the event and the sound below must still have been counted
    // once.
    menu->jieCaoBtnOnClick(nullptr);
    EXPECT_EQ(sent("do_jiecao,"), 1);
    EXPECT_EQ(audioRequests("start_jie_cao"), 1);
    EXPECT_FALSE(menu->isJiecaoUntouched());
    seconds(0.1);
    // The middle lies to her right at this point, hence the right-hand cycle.
    EXPECT_EQ(shownCycle(menu->getCharacter()), "right") << "she runs to the middle";

    // A new menu layer starts untouched, so the press is reported again and the total becomes 2.
    StartNewMenuLayer* next = openMenu();
    next->jieCaoBtnOnClick(nullptr);
    EXPECT_EQ(sent("do_jiecao,"), 2);
}

TEST_F(StartMenuTest, TouchingLeftOfTheGirlSendsHerRunningLeftWithTheMirroredFrames) {
    StartNewMenuLayer* menu = openMenu();
    eng::Sprite* girl = menu->getCharacter();
    seconds(1.0);
    EXPECT_EQ(shownCycle(girl), "walk");
    const float from = girl->getPositionX();
    // Makes sure that the touch at x = 10 is well to her left and leaves her room to run.
    ASSERT_GT(from, 30);
    backend->tap(eng::Vec2(10, 300));
    seconds(0.1);
    EXPECT_EQ(shownCycle(girl), "left");
    EXPECT_LT(girl->getPositionX(), from);

    backend->tap(eng::Vec2(700, 300));
    // Where the second run begins. The waiting time is worked out from it, so it is read before
    // more time passes.
    const float start = girl->getPositionX();
    seconds(0.1);
    EXPECT_EQ(shownCycle(girl), "right");
    // 120 design points a second, then the jump stands in for her where she arrived.
    seconds((700 - start) / 120 - 0.1 + 0.05);
    // From x = 100, say, she has 600 points to go, 5 s at 120 a second. 0.1 s has been run above
    // and 0.05 s is added as a margin, so the wait is 4.95 s and she has just arrived.
    EXPECT_FALSE(menu->isWalking());
    EXPECT_NEAR(girl->getPositionX(), 700, 1);
}

TEST_F(StartMenuTest, TheBackKeyAsksForTheExitDialogAndAReadyMatchLoadsTheBattle) {
    StartNewMenuLayer* menu = openMenu();
    backend->keyBack();
    EXPECT_EQ(exitQuestions, 1);
    eng::Scene* menuScene = running();
    // Takes the place of the battle service reporting an opponent. The scene is unchanged after
    // 0.1 s and must be the loading screen by about 0.3 s.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_BATTLE_MATCHED);
    seconds(0.1);
    EXPECT_EQ(running(), menuScene);  // the match waits a moment
    seconds(0.2);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    (void)menu;
}

TEST_F(StartMenuTest, TheAboutPageTakesEveryTouchAndItsBackButtonCloses) {
    StartNewMenuLayer* menu = openMenu();
    backend->tap(at(menu->getOptionsButton()));
    seconds(0.5);
    backend->tap(at(smallButton(menu, 2)));
    EXPECT_EQ(sent("do_team,"), 1);
    UsItroduce* about = nullptr;
    // Keeps the first about page found among the layer's children.
    for (eng::Node* child : menu->getChildren()) about = about ? about : dynamic_cast<UsItroduce*>(child);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(menu->areOptionsClosed()) << "the options fold behind the page";

    // Both taps land on menu buttons that lie under the page. The page must take them, so no game
    // starts and the options stay folded.
    backend->tap(at(menu->getStartButton()));
    backend->tap(at(menu->getOptionsButton()));
    seconds(0.7);
    EXPECT_EQ(sent("do_play,"), 0);
    EXPECT_TRUE(menu->areOptionsClosed());

    eng::Node* back = about->getBackMenu()->getChildren().front();
    // The button's position is in the space of its menu, which therefore converts it to a screen
    // point.
    backend->tap(about->getBackMenu()->convertToWorldSpace(back->getPosition()));
    backend->step(1);
    for (eng::Node* child : menu->getChildren()) EXPECT_EQ(dynamic_cast<UsItroduce*>(child), nullptr);
}

// What content/CREDITS.md's table names: each source's name (its first two
// words, which stay untranslated) and its licence.
std::vector<std::string> creditsOfTheContent() {
    std::ifstream in(std::string(SHARPEYES_CONTENT_DIR) + "/CREDITS.md");
    std::vector<std::string> credits;
    for (std::string line; std::getline(in, line);) {
        // Only table rows begin with a bar and a space. The header is left out by its first word,
        // and a ruling line of dashes directly after the bar fails the first test.
        if (line.rfind("| ", 0) != 0 || line.rfind("| Source", 0) == 0) continue;
        std::vector<std::string> cells;
        // Without its leading bar the row splits into its cells with no empty one in front. Each
        // cell then loses the space on either side, so the table has to be written with these
        // spaces.
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell.substr(1, cell.size() - 2));
        if (cells.size() < 3) continue;
        std::stringstream words(cells.front());
        std::string first, second;
        words >> first >> second;
        // Two entries for each row: "| Red Fox drawings | images | MIT |" would give "Red Fox" and
        // "MIT".
        credits.push_back(first + " " + second);
        credits.push_back(cells.back());
    }
    return credits;
}

TEST_F(StartMenuTest, TheAboutPageShowsTheVersionAndTheSourcesAndLicencesOfTheContent) {
    StartNewMenuLayer* menu = openMenu();
    backend->tap(at(menu->getOptionsButton()));
    seconds(0.5);
    backend->tap(at(smallButton(menu, 2)));
    UsItroduce* about = nullptr;
    for (eng::Node* child : menu->getChildren()) about = about ? about : dynamic_cast<UsItroduce*>(child);
    ASSERT_NE(about, nullptr);

    std::string shown;
    // The back button lives in its own menu and not among the page's children, so its box is put
    // in by hand.
    std::vector<eng::Rect> boxes = {about->getBackMenu()->getChildren().front()->getBoundingBox()};
    for (eng::Node* child : about->getChildren()) {
        // The line break keeps a credit from being found across the end of one label and the start
        // of the next. The test for a sprite is separate, so a child that is both gives its text
        // and its box.
        if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) shown += label->getString() + "\n";
        if (dynamic_cast<eng::Sprite*>(child)) boxes.push_back(child->getBoundingBox());
    }
    EXPECT_NE(shown.find(kGameVersion), std::string::npos) << shown;
    const std::vector<std::string> credits = creditsOfTheContent();
    // At two entries a row this asks for three sources or more. Without it, an unreadable file
    // would give an empty list and the loop below would pass without checking anything.
    EXPECT_GE(credits.size(), 6u) << "the credits table was not read";
    for (const std::string& credit : credits) EXPECT_NE(shown.find(credit), std::string::npos) << credit << " in\n" << shown;

    // Every line, the logo and the back button on the screen and clear of each other.
    const eng::Size screen = eng::Director::getInstance()->getWinSize();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const eng::Rect& box = boxes[i];
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMinY() >= 0 && box.getMaxX() <= screen.width &&
                    box.getMaxY() <= screen.height)
            << i;
        // Starting at i + 1 compares each pair once and no box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(box.intersectsRect(boxes[j])) << i << " and " << j;
    }
}

// Builds on the menu tests' helpers. Both tests begin with the same progress and open the same
// page; one cancels, the other confirms, and they check the same values for being kept or gone.
class StartOverTest : public StartMenuTest {
protected:
    // Some progress worth losing.
    void play() {
        UserData* user = UserData::sharedUserData();
        user->setAttrValue(UserData::GOLD, 777);
        user->onPass("101");
        user->setAtStars("101", 3);
        user->setAttrValue("isShowAppleGuide", 1);
        // The player must still count as new here. With the same record the cancel test later
        // expects false, so the true at the end of the confirming test can only come from the
        // erasing.
        ASSERT_TRUE(user->is_Newer());
    }
    ResetDataLayer* openReset(StartNewMenuLayer* menu) {
        // Calls the handler of the start-over button directly, with no need to unfold the options
        // first.
        menu->btn2OnClick(nullptr);
        for (eng::Node* child : menu->getChildren())
            if (auto* page = dynamic_cast<ResetDataLayer*>(child)) return page;
        return nullptr;
    }
};

TEST_F(StartOverTest, CancelChangesNothingAndShowsTheMenuAgain) {
    play();
    MapBackGroundLayer::scaleValue = 1.4f;
    StartNewMenuLayer* menu = openMenu();
    ResetDataLayer* page = openReset(menu);
    ASSERT_NE(page, nullptr);
    // The menu's buttons are hidden while the page is open, so cancel has something to bring back.
    EXPECT_FALSE(menu->getStartButton()->isVisible());
    page->cancel(nullptr);
    EXPECT_FLOAT_EQ(MapBackGroundLayer::scaleValue, 1.4f);
    // The zoom is a static value that outlives the test. Cancelling must leave it alone, so the
    // test itself puts it back.
    MapBackGroundLayer::scaleValue = 1.0f;
    backend->step(1);
    EXPECT_TRUE(menu->getStartButton()->isVisible());
    EXPECT_TRUE(menu->getVsButton()->isVisible());
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 777);
    EXPECT_TRUE(user->isPassed("101"));
    EXPECT_EQ(user->getGuankaStar("101"), 3);
    EXPECT_FALSE(user->is_Newer());
    // The event belongs to the erasing, not to opening the page.
    EXPECT_EQ(sent("do_delete,"), 0);
}

TEST_F(StartOverTest, ConfirmingErasesAllProgressAndTheFirstRunComesBack) {
    play();
    MapBackGroundLayer::scaleValue = 1.4f;  // the player had zoomed the map in
    StartNewMenuLayer* menu = openMenu();
    ResetDataLayer* page = openReset(menu);
    ASSERT_NE(page, nullptr);
    // Erases the record; the host's cleanApplicationData method, which clears the settings store,
    // is installed by the fixture for such a request.
    page->ok(nullptr);
    // The zoom is not part of the record, so clearing the store alone would leave it at 1.4.
    EXPECT_FLOAT_EQ(MapBackGroundLayer::scaleValue, 1.0f);
    backend->step(1);
    EXPECT_EQ(sent("do_delete,"), 1);
    EXPECT_TRUE(menu->getStartButton()->isVisible());
    // Fetched after the erasing, so the checks see the player as the game now has it.
    UserData* user = UserData::sharedUserData();
    // The gold goes back to a new player's amount, neither kept at 777 nor taken as 0 by this
    // test.
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), UserData::FIRST_RUN_GOLD);
    EXPECT_FALSE(user->isPassed("101"));
    // -1 stands for a level without a result, where 3 was stored before.
    EXPECT_EQ(user->getGuankaStar("101"), -1);
    EXPECT_EQ(user->getAttrValue("isShowAppleGuide"), 0);
    EXPECT_TRUE(user->is_Newer()) << "the intro video plays again";
}

}  // namespace
