// The overlays over the world map: the hidden-level list, the first-visit
// guide, the guide talk and the story pages.

#include "LittleMapTestEnv.h"

#include "View/Map/MapBackGroundTitleNode.h"
#include "View/Map/MapGuideScene.h"
#include "View/Map/MapGuideTalkView.h"
#include "View/Map/SpecialMissionScrollView.h"
#include "View/Map/StoryLayer.h"
#include "services/host/HostBridge.h"
#include "services/host/HostMethodTable.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Menu.h"

namespace littlemaptest {
namespace {

// Gives the texture key of a sprite, or an empty string when the node is null, is no sprite or has
// no texture. A missing picture thus shows up as a failed name check instead of a crash.
std::string pictureOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
}

// The length test has to come first: for a tail longer than the text the unsigned subtraction
// would wrap round, and compare() throws when its start lies past the end.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class MapOverlaysTest : public LittleMapTest {
protected:
    // An empty running scene for the overlays that are tested without a map under them.
    eng::Scene* plainScene() {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        backend->step(1);
        return scene;
    }
};

// ---- the hidden-level list -----------------------------------------------------------

TEST_F(MapOverlaysTest, TheListHasSixRowsInOrderAndVeilsTheLevelsBeyondThePlayersTheme) {
    // Hidden levels 126 (theme 3), 216, 345, 445, 591, 686 (later themes).
    struct Case {
        const char* at;
        bool firstUnlocked;
        // One letter per row, top row first. It is the middle part of the picture's name, so "c"
        // at row 0 expects special_c_0.png, and "h" also means that the icon must have no running
        // action.
        std::vector<std::string> prefixes;
    };
    const Case cases[] = {
        {"110", false, {"h", "h", "h", "h", "h", "h"}},
        {"127", false, {"c", "h", "h", "h", "h", "h"}},
        {"127", true, {"n", "h", "h", "h", "h", "h"}},
    };
    // The cases share one player, and the unlock of 126 is not taken back between them. The locked
    // case at 127 therefore has to stand before the unlocked one.
    for (const Case& c : cases) {
        advanceTo(c.at);  // the cases go forward along the road
        if (c.firstUnlocked) GuanKa::getone("126")->unlock();
        MapBackGroundScene* map = openMap();
        layer(map)->getTitleNode()->keyCallBack(nullptr);
        auto* list = dynamic_cast<SpecialMissionScrollView*>(layer(map)->getSpecialMissionList());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), SpecialMissionScrollView::ROWS);
        // Lets the rows' opening play out first. checkRows takes any running action for breathing,
        // so a veiled row that is still popping in could be mistaken for a reachable one.
        backend->runFor(1.0);
        // Kept outside the lambda so that both passes add to it: a row may be seen at the top, at
        // the end of the list, or both times.
        std::vector<bool> checked(SpecialMissionScrollView::ROWS, false);
        // An ASSERT in here leaves only the lambda. The failure is recorded, but the test goes on
        // after the call.
        auto checkRows = [&] {
            for (unsigned row = 0; row < SpecialMissionScrollView::ROWS; ++row) {
                eng::TableViewCell* cell = list->cellForRow(row);
                if (!cell) continue;  // out of sight
                checked[row] = true;
                EXPECT_EQ(cell->getIdx(), row);
                eng::Node* icon = cell->getChildByTag(SpecialMissionScrollView::ICON_TAG);
                ASSERT_NE(icon, nullptr);
                const std::string expected = "special_" + c.prefixes[row] + "_" + std::to_string(row) + ".png";
                EXPECT_TRUE(endsWith(pictureOf(icon), expected)) << c.at << " row " << row << ": " << pictureOf(icon);
                // Reachable rows breathe for ever, veiled ones stand still.
                EXPECT_EQ(icon->numberOfRunningActions() > 0, c.prefixes[row] != "h") << c.at << " row " << row;
            }
        };
        checkRows();
        // The rows further down are made as the list scrolls to its end.
        list->getTableView()->setContentOffset(eng::Vec2(0, 0));
        backend->step(1);
        checkRows();
        // Rows out of sight are skipped without a failure, so this is what proves that all of them
        // were looked at in one pass or the other.
        EXPECT_EQ(checked, std::vector<bool>(SpecialMissionScrollView::ROWS, true)) << c.at;
    }
}

TEST_F(MapOverlaysTest, RowsPopInOneAfterAnotherAndATapAsksForThatLevelsUnlock) {
    advanceTo("127");
    MapBackGroundScene* map = openMap();
    layer(map)->getTitleNode()->keyCallBack(nullptr);  // the key button, as the player opens it
    auto* list = dynamic_cast<SpecialMissionScrollView*>(layer(map)->getSpecialMissionList());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->getTableView()->isVisible());
    backend->step(2);  // the rows' opening starts on the frame after the list is built
    EXPECT_FALSE(list->isFirstShow());
    EXPECT_TRUE(list->getTableView()->isVisible());
    // About 0.15 s in, the first row has begun to grow while the fourth still waits at scale 0.
    // The further second below brings the clock to about 1.15 s, well past the fourth row's start.
    backend->runFor(0.15);
    eng::Node* first = list->cellForRow(0)->getChildByTag(SpecialMissionScrollView::ICON_TAG);
    eng::Node* fourth = list->cellForRow(3)->getChildByTag(SpecialMissionScrollView::ICON_TAG);
    EXPECT_GT(first->getScale(), 0.0f);
    EXPECT_EQ(fourth->getScale(), 0.0f);  // its turn comes at 0.3 s
    backend->runFor(1.0);
    EXPECT_GT(fourth->getScale(), 0.9f);

    Catcher quick(NOTIFY_AWARD_LEVEL_UNLOCK_BY_QUICK);
    // Opening the list may have made sounds of its own; from here effectsPlayed(2) counts the
    // tap's sound alone.
    audio().clearRequests();
    // Row 2 is veiled for a player at 127, so this also shows that a veiled row answers a tap. The
    // notification must carry the row's cell itself, which is compared by address only.
    const eng::Vec2 at = onScreen(list->cellForRow(2)->getChildByTag(SpecialMissionScrollView::ICON_TAG));
    backend->tap(at);
    backend->step(2);
    ASSERT_EQ(quick.objects.size(), 1u);
    EXPECT_EQ(quick.objects[0], list->cellForRow(2));
    EXPECT_EQ(effectsPlayed(2), 1);
}

// ---- the first-visit guide -----------------------------------------------------------

class MapGuideTest : public MapOverlaysTest {
protected:
    void SetUp() override {
        MapOverlaysTest::SetUp();
        UserData::sharedUserData()->setAttr_V("is_first_time", "");
        // The handler captures this fixture and writes into its vector, so it must not stay
        // registered longer than the fixture lives. A call without arguments is kept as an empty
        // entry, so it still counts as a call.
        HostMethodTable::getInstance().registerMethod(HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING,
                                                      [this](const std::vector<std::string>& a) {
                                                          analytics.push_back(a.empty() ? "" : a[0]);
                                                      });
    }
    void TearDown() override {
        // The table is a singleton and outlives the test; a handler left in it would write into a
        // destroyed fixture.
        HostMethodTable::getInstance().unregisterMethod(HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING);
        MapOverlaysTest::TearDown();
    }
    // Looks at the map's direct children only. The null result is used too: it is how the test
    // sees that the guide has left the map.
    static MapGuideScene* guideOn(MapBackGroundScene* map) {
        for (eng::Node* child : map->getChildren())
            if (auto* guide = dynamic_cast<MapGuideScene*>(child)) return guide;
        return nullptr;
    }
    std::vector<std::string> analytics;
};

TEST_F(MapGuideTest, TheBookPageTurnsOnceByTapSwipeOrTheTenthSecond) {
    struct Case {
        const char* what;
        std::vector<eng::Vec2> taps;
        float swipeDy;         // a swipe upwards on the left, 0 for none
        // Only a value above 1 makes the test wait. The 0.1 cases expect the page to have turned
        // by the end of their touches.
        double turnedWithin;   // seconds after the map opens
    };
    const Case cases[] = {
        {"tap on the left", {{100, 240}}, 0, 0.1},
        {"two quick taps", {{100, 240}, {150, 200}}, 0, 0.1},
        {"swipe up on the left", {}, 40, 0.1},
        {"taps on the right, then the tenth second", {{600, 240}, {401, 100}}, 0, 10.05},
    };
    for (const Case& c : cases) {
        // The turn in the case before has stored "true", so the flag is set back before the map
        // opens and the calls are counted from zero.
        UserData::sharedUserData()->setAttr_V("is_first_time", "");
        analytics.clear();
        MapBackGroundScene* map = openMap(0);
        MapGuideScene* guide = guideOn(map);
        ASSERT_NE(guide, nullptr) << c.what;
        // The guide leaves the map before the last checks read its ticks; without this reference
        // they could touch a deleted object.
        guide->retain();
        EventLog events;
        audio().clearRequests();
        for (const eng::Vec2& at : c.taps) backend->tap(at), backend->step(1);
        if (c.swipeDy != 0) {
            backend->touchDown(0, eng::Vec2(100, 200));
            backend->step(1);
            backend->touchMove(0, eng::Vec2(100, 200 + c.swipeDy));
            backend->step(1);
            backend->touchUp(0, eng::Vec2(100, 200 + c.swipeDy));
            backend->step(1);
        }
        // For 10.05 this runs 9.85 s, where the taps on the right must not have turned the page,
        // then 0.2 s more to cross the tenth second. The tap at x 401 tries the right half just
        // beside the middle of the 800 wide window.
        if (c.turnedWithin > 1) {
            backend->runFor(c.turnedWithin - 0.2);
            EXPECT_FALSE(guide->isPageTurned()) << c.what;
            EXPECT_EQ(guide->getParent(), map) << c.what;
            backend->runFor(0.2);
        }
        EXPECT_TRUE(guide->isPageTurned()) << c.what;
        EXPECT_EQ(UserData::sharedUserData()->getAttr_V("is_first_time"), "true") << c.what;
        const int ticksAtTurn = guide->getTicks();
        // Whatever comes after, the page turns only once.
        backend->tap(eng::Vec2(100, 240));
        backend->runFor(4);
        EXPECT_EQ(guide->getTicks(), ticksAtTurn) << c.what;  // the tick stopped with the turn
        EXPECT_EQ(effectsPlayed(34), 1) << c.what;
        EXPECT_EQ(events.count(30), 1) << c.what;
        EXPECT_EQ(analytics, (std::vector<std::string>{"fanye,"})) << c.what;
        EXPECT_EQ(guideOn(map), nullptr) << c.what;  // gone after the turn and the music
        guide->release();
    }
}

// ---- the guide talk --------------------------------------------------------------------

TEST_F(MapOverlaysTest, ATalkOfNLinesTakesNTapsAndOnlyGirlIsTheGirl) {
    advanceTo("104");
    eng::Scene* scene = plainScene();
    MapGuideTalkView* talk = MapGuideTalkView::create();
    ASSERT_NE(talk, nullptr);
    // The last tap takes the talk off the scene, and its parent is still asked for after that.
    talk->retain();
    scene->addChild(talk);
    Catcher ready(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL);
    // Only the exact text "girl" gives the girl's figure. The capital letter, the empty name and
    // the trailing space must all fall to the boy.
    const std::vector<MapGuideTalkView::Line> lines = {
        {"girl", "一"}, {"boy", "二"}, {"Girl", "三"}, {"", "四"}, {"girl ", "五"}};
    talk->initliaze(lines);
    // A different id on purpose: the "104" found at the end can then only have been written while
    // the talk ran.
    Config::selectedGuankaId = "1";
    for (std::size_t shown = 0; shown < lines.size(); ++shown) {
        const bool girl = lines[shown].first == "girl";
        std::string figure;
        for (eng::Node* child : talk->getChildren())
            if (child->getTag() != MapGuideTalkView::BUBBLE_TAG) figure = pictureOf(child);
        EXPECT_TRUE(endsWith(figure, girl ? "guide/girl.png" : "guide/boy.png")) << shown << ": " << figure;
        eng::Node* bubble = talk->getChildByTag(MapGuideTalkView::BUBBLE_TAG);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getAnchorPoint(), girl ? eng::Vec2(0, 0) : eng::Vec2(1, 0)) << shown;
        // The line on show is already taken out: with five lines, four are left at the first and
        // none at the fifth.
        EXPECT_EQ(talk->getLines().size(), lines.size() - shown - 1);
        EXPECT_TRUE(ready.texts.empty());
        backend->tap(eng::Vec2(400, 240));
        backend->step(1);
    }
    // The tap after the last line closes the talk and asks for the entry dialog.
    EXPECT_EQ(talk->getParent(), nullptr);
    EXPECT_EQ(ready.texts, (std::vector<std::string>{"false"}));
    EXPECT_EQ(Config::selectedGuankaId, "104");
    talk->release();
}

// ---- the story pages -------------------------------------------------------------------

TEST_F(MapOverlaysTest, AStoryClosesOnlyAfterItsHourglassAndLeadsOnOnlyFromAFirstLevel) {
    struct Case {
        bool continueAfter;
        int soundsAtOpen;
        std::size_t dialogsAsked;
    };
    for (const Case& c : {Case{true, 0, 1}, Case{false, 1, 0}}) {
        eng::Scene* scene = plainScene();
        Catcher ready(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL);
        audio().clearRequests();
        StoryLayer* story = StoryLayer::create();
        ASSERT_NE(story, nullptr);
        // The story removes itself after its fade, and getParent() is read once more after that.
        story->retain();
        story->initStory(2, c.continueAfter);
        scene->addChild(story, MapBackGroundScene::STORY_Z);
        backend->step(1);
        EXPECT_EQ(effectsPlayed(2), c.soundsAtOpen) << c.continueAfter;
        ASSERT_NE(story->getChildByTag(StoryLayer::PICTURE_TAG), nullptr);
        EXPECT_TRUE(endsWith(pictureOf(story->getChildByTag(StoryLayer::PICTURE_TAG)), "Story/story2.png"));

        // The hourglass runs: touches do nothing, the button is hidden.
        backend->runFor(0.5);
        backend->tap(eng::Vec2(400, 240));
        backend->tap(eng::Vec2(790, 20));
        // Together with the 0.5 s before, about 1.7 s have passed. That is longer than the 1.2 s
        // allowed for the fade below, so a tap that had wrongly started the closing would show
        // here.
        backend->runFor(1.2);
        ASSERT_EQ(story->getParent(), scene) << c.continueAfter;
        EXPECT_FALSE(story->isClosable());
        EXPECT_FALSE(story->getOkMenu()->isVisible());

        // Polls frame by frame, so the test does not depend on the hourglass's exact length; the
        // limit of 600 frames keeps a story that never becomes closable from hanging it.
        for (int frame = 0; frame < 600 && !story->isClosable(); ++frame) backend->step(1);
        ASSERT_TRUE(story->isClosable());
        EXPECT_TRUE(story->getOkMenu()->isVisible());
        EXPECT_EQ(story->getChildByTag(StoryLayer::HOURGLASS_TAG), nullptr);
        audio().clearRequests();
        backend->tap(eng::Vec2(200, 300));  // anywhere
        backend->step(1);
        EXPECT_EQ(effectsPlayed(2), 1);
        EXPECT_EQ(story->getParent(), scene);  // fading out
        // The entry dialog may be asked for only after the fade, not at the tap.
        EXPECT_TRUE(ready.texts.empty());
        backend->runFor(1.2);
        EXPECT_EQ(story->getParent(), nullptr) << c.continueAfter;
        EXPECT_EQ(ready.texts.size(), c.dialogsAsked) << c.continueAfter;
        story->release();
    }
}

}  // namespace
}  // namespace littlemaptest
