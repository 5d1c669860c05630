// The map's world: where it starts, how far it scrolls and zooms, which
// panels exist, and the desktop's wheel and keys.

#include "MapTestEnv.h"

namespace maptest {
namespace {

// The zoom sits in the static MapBackGroundLayer::scaleValue, which outlasts a scene. MapTest
// resets it before and after each test, so a test may set it freely, but has to do so before
// openMap() if the scene is to start with it.
class MapScrollTest : public MapTest {};

TEST_F(MapScrollTest, TheFirstStationStartsTheMapAtItsLeftEdge) {
    MapBackGroundScene* map = openMap();
    EXPECT_FLOAT_EQ(controller(map)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(controller(map)->getPositionY(), 0);
}

TEST_F(MapScrollTest, AStationInTheMiddleIsCentred) {
    advanceTo("134");  // theme 4, at (70, 100) of a panel that starts at 2645
    MapBackGroundScene* map = openMap();
    // The station lies at 2645 + 70 = 2715 in the map, and half of the 800 wide window is 400, so
    // the map sits at -2315. The marker check below confirms the same thing on screen.
    EXPECT_FLOAT_EQ(controller(map)->getPositionX(), -(2645 + 70 - 400));
    const eng::Vec2 marker = controller(map)->getPlayerReference()->convertToWorldSpace(eng::Vec2());
    EXPECT_NEAR(marker.x, 400, 1);
}

TEST_F(MapScrollTest, AStationNearTheRightEndStopsTheMapAtTheEndSign) {
    // The shipped stations end in theme 10: shrink the themes after it to a
    // sliver so that theme 10 ends the map, and put a station at its far end.
    for (int t = 11; t <= 20; ++t) patchTableRow("theme", std::to_string(t), "width", "1");
    patchTableRow("guanka", "306", "x", "1150");
    advanceTo("306");
    int themesToTen = 0;
    for (int t = 1; t <= 10; ++t) themesToTen += Theme::getone(std::to_string(t))->width;
    // Ten themes of width 1 follow theme 10, hence the + 10. Stopping here shows that the patched
    // tables were not picked up, rather than letting the scroll checks fail for that reason.
    ASSERT_EQ(Theme::allwidth, themesToTen + 10);
    for (float zoom : {1.0f, 1.5f}) {
        MapBackGroundLayer::scaleValue = zoom;
        MapBackGroundScene* map = openMap();
        // The right end of the map, scaled, meets the right edge of the window. The position is
        // cut to a whole number towards zero, so -701.5 would become -701.
        EXPECT_FLOAT_EQ(controller(map)->getPositionX(), std::trunc(800 - Theme::allwidth * zoom)) << zoom;
    }
}

TEST_F(MapScrollTest, AtZoomOneTheMapOnlyMovesSideways) {
    advanceTo("134");
    MapBackGroundScene* map = openMap();
    const float x = controller(map)->getPositionX();
    // The finger goes 100 points left and 150 in y, so the drag is mostly vertical and would show
    // any movement in y. The wait after the release lets the scrolling come to rest, and 50 of the
    // 100 points are enough for the sideways check.
    backend->touchDown(0, eng::Vec2(400, 300));
    for (int i = 1; i <= 10; ++i) {
        backend->touchMove(0, eng::Vec2(400 - 10 * i, 300 - 15 * i));
        backend->step(1);
    }
    backend->touchUp(0, eng::Vec2(300, 150));
    backend->runFor(1.5);
    EXPECT_FLOAT_EQ(controller(map)->getPositionY(), 0);
    EXPECT_LT(controller(map)->getPositionX(), x - 50);
}

TEST_F(MapScrollTest, ZoomedInTheMapMovesUpAndDownWithinItsHeight) {
    MapBackGroundLayer::scaleValue = 1.5f;
    advanceTo("134");
    MapBackGroundScene* map = openMap();
    // At 1.5 the map is 720 high in a window of 480, so y may run from -240 to 0. Each drag covers
    // 400, more than that whole range, so it has to be stopped at the end: first at -240, then
    // from there back to 0.
    for (float dy : {-400.0f, 400.0f}) {
        backend->touchDown(0, eng::Vec2(400, 240));
        for (int i = 1; i <= 10; ++i) {
            backend->touchMove(0, eng::Vec2(400, 240 + dy * i / 10));
            backend->step(1);
        }
        backend->touchUp(0, eng::Vec2(400, 240 + dy));
        backend->runFor(1.5);
        const float y = controller(map)->getPositionY();
        EXPECT_GE(y, 480 - 480 * 1.5f - 0.01f) << dy;
        EXPECT_LE(y, 0.01f) << dy;
        EXPECT_FLOAT_EQ(y, dy < 0 ? 480 - 480 * 1.5f : 0) << dy;
    }
}

TEST_F(MapScrollTest, TheEndsHaveNoPanelBeyondThemeOneAndThemeTwenty) {
    MapBackGroundScene* map = openMap();
    MapBackGroundController* c = controller(map);
    MapBackGroundLayer* l = layer(map);
    for (float x : {400.0f, 5000.0f}) {  // past the left end, however far
        c->setPosition(x, 0);
        // Setting the position does not go through the scroll view, so the callback is called by
        // hand. It is repeated because one call moves the row of panels by at most one theme at
        // each end.
        for (int i = 0; i < 30; ++i) l->scrollViewDidScroll(nullptr);
        EXPECT_FLOAT_EQ(c->getPositionX(), 0);
        ASSERT_FALSE(c->getThemeViews().empty());
        EXPECT_EQ(c->getThemeViews().front()->getThemeId(), "1");
    }
    for (float x : {-17000.0f, -40000.0f}) {  // past the right end
        c->setPosition(x, 0);
        // Coming from theme 1 there are 19 themes to work through, so 40 calls leave room to
        // spare.
        for (int i = 0; i < 40; ++i) l->scrollViewDidScroll(nullptr);
        EXPECT_FLOAT_EQ(c->getPositionX(), 800 - Theme::allwidth);
        ASSERT_FALSE(c->getThemeViews().empty());
        EXPECT_EQ(c->getThemeViews().back()->getThemeId(), "20");
        EXPECT_EQ(c->getThemeViews().size(), 1u);  // the last panel fills the window alone
    }
}

// The ids (theme id - 1) of the panels now in the controller, left to right.
std::vector<int> panelIds(MapBackGroundController* c) {
    // getId() counts from 0 while getThemeId() is the table's id from "1", so theme 4 appears here
    // as 3.
    std::vector<int> out;
    for (ThemeMapView* v : c->getThemeViews()) out.push_back(v->getId());
    return out;
}

// The themes a window at scroll offset `offset` shows at zoom 1.
std::vector<int> themesShownAt(float offset) {
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) {
        Theme* t = Theme::getone(std::to_string(i + 1));
        const float left = t->get_bgCCPoint().x;
        // Both comparisons are strict: a panel that merely touches an edge of the window is not
        // shown. At offset 3000 theme 4 counts because it ends at 3595, and theme 5 because it
        // starts there, before 3800.
        if (left + static_cast<float>(t->width) > offset && left < offset + 800) out.push_back(i);
    }
    return out;
}

TEST_F(MapScrollTest, DraggingAcrossTheMapStreamsOnePanelPerEndAtATime) {
    MapBackGroundScene* map = openMap();
    MapBackGroundController* c = controller(map);
    std::vector<int> before = panelIds(c);
    ASSERT_EQ(before, (std::vector<int>{0}));
    int added = 0;
    // One scroll step, compared with the row of panels the step before left in `before`. The
    // ASSERT leaves only the lambda, before front() and back() are called on an empty list.
    auto scrollTo = [&](float x) {
        c->setPosition(x, 0);
        layer(map)->scrollViewDidScroll(nullptr);
        const std::vector<int> now = panelIds(c);
        ASSERT_FALSE(now.empty()) << x;
        EXPECT_LE(std::abs(now.front() - before.front()), 1) << x;
        EXPECT_LE(std::abs(now.back() - before.back()), 1) << x;
        // The expected list is worked out from the theme table alone, independently of the
        // controller. The sign is turned because a map at -1000 has its window starting at 1000.
        EXPECT_EQ(now, themesShownAt(-c->getPositionX())) << x;
        EXPECT_EQ(c->getThemeBgs().size(), now.size());
        if (now.back() > before.back() || now.front() < before.front()) ++added;
        before = now;
    };
    const float end = 800 - static_cast<float>(Theme::allwidth);
    // Steps of 250 need not land on the end exactly, so a last call goes to the end itself; the
    // way back does the same for 0.
    for (float x = 0; x >= end; x -= 250) scrollTo(x);
    scrollTo(end);
    EXPECT_EQ(panelIds(c).back(), 19);
    for (float x = end; x <= 0; x += 250) scrollTo(x);
    scrollTo(0);
    EXPECT_EQ(panelIds(c), (std::vector<int>{0}));
    // Themes 2 to 20 are 19 additions on the way out, and themes 19 to 1 are 19 more on the way
    // back, which makes 38.
    EXPECT_GE(added, 38);  // every theme came in on the way out and again on the way back
}

TEST_F(MapScrollTest, AJumpFartherThanTheWindowFindsItsPanelsAgain) {
    MapBackGroundScene* map = openMap();
    MapBackGroundController* c = controller(map);
    c->setPosition(-3000, 0);
    // After the jump nothing of the old window 0 ... 800 is left in view, so there is no
    // neighbouring panel to extend from. Several calls are allowed for the row to be filled again.
    for (int call = 0; call < 4; ++call) layer(map)->scrollViewDidScroll(nullptr);
    // The window shows 3000 ... 3800: themes 4 (from 2645) and 5 (from 3595).
    EXPECT_EQ(panelIds(c), (std::vector<int>{3, 4}));
}

TEST_F(MapScrollTest, TheSceneryMovesAtItsOwnSpeeds) {
    MapBackGroundScene* map = openMap();
    MapBackGroundController* c = controller(map);
    c->setPosition(-1000, 0);
    layer(map)->scrollViewDidScroll(nullptr);
    // Children of the scrolled map, moved against its offset of 1000: the
    // grass in front by -1.5 times the offset (it passes 2.5 times as fast as
    // the map), the mountains and clouds far behind by +1.32 and +1.52 times
    // (on screen they drift a little the other way).
    EXPECT_FLOAT_EQ(c->getGrass()->getPositionX(), -1500);
    EXPECT_FLOAT_EQ(c->getMountain()->getPositionX(), 1320);
    EXPECT_FLOAT_EQ(c->getCloud()->getPositionX(), 1520);
}

TEST_F(MapScrollTest, TheWheelZoomsAboutThePointerAndIsRemembered) {
    advanceTo("134");
    MapBackGroundScene* map = openMap();
    MapBackGroundController* c = controller(map);
    const eng::Vec2 pointer(600, 200);
    // The map point under the pointer is taken before the zoom; converted back afterwards, it must
    // still lie under the pointer.
    const eng::Vec2 worldUnder = c->convertToNodeSpace(pointer);
    backend->wheel(pointer.x, pointer.y, 2);
    backend->step(1);
    // Each notch multiplies the zoom by 1.1, so two give 1.21.
    EXPECT_NEAR(c->getScale(), 1.21f, 1e-4);
    EXPECT_NEAR(MapBackGroundLayer::scaleValue, 1.21f, 1e-4);
    const eng::Vec2 after = c->convertToWorldSpace(worldUnder);
    EXPECT_NEAR(after.x, pointer.x, 0.5);
    EXPECT_NEAR(after.y, pointer.y, 0.5);
    // The range holds both ways.
    backend->wheel(pointer.x, pointer.y, 20);
    // Twenty notches would come to more than 6, so the upper limit of 1.5 has to hold; forty back
    // must stop at 1.
    EXPECT_FLOAT_EQ(c->getScale(), 1.5f);
    backend->wheel(pointer.x, pointer.y, -40);
    EXPECT_FLOAT_EQ(c->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(c->getPositionY(), 0);
    // A new visit starts at the remembered zoom.
    backend->wheel(pointer.x, pointer.y, 3);
    // Three notches from 1 give about 1.331, inside the range, so the new scene cannot match by
    // merely starting at one of the limits.
    const float kept = MapBackGroundLayer::scaleValue;
    MapBackGroundScene* again = openMap();
    EXPECT_FLOAT_EQ(controller(again)->getScale(), kept);
}

TEST_F(MapScrollTest, ArrowAndPageKeysScrollTheMap) {
    advanceTo("134");
    MapBackGroundScene* map = openMap();
    MapBackGroundController* c = controller(map);
    const float x = c->getPositionX();
    backend->navigationKey(eng::NavigationKey::Right);
    // No frame is run between a key and its check, so the keys have to move the map at once. Right
    // shows what lies further right, which makes x smaller.
    EXPECT_FLOAT_EQ(c->getPositionX(), x - 80);
    backend->navigationKey(eng::NavigationKey::Left);
    backend->navigationKey(eng::NavigationKey::Left);
    EXPECT_FLOAT_EQ(c->getPositionX(), x + 80);
    backend->navigationKey(eng::NavigationKey::PageDown);
    EXPECT_FLOAT_EQ(c->getPositionX(), x + 80 - 640);
    backend->navigationKey(eng::NavigationKey::Up);  // no room up or down at zoom 1
    EXPECT_FLOAT_EQ(c->getPositionY(), 0);
    // From -2875 five pages of 640 already reach the left end; the other presses must leave the
    // map there.
    for (int i = 0; i < 10; ++i) backend->navigationKey(eng::NavigationKey::PageUp);
    EXPECT_FLOAT_EQ(c->getPositionX(), 0);
}

TEST_F(MapScrollTest, TheFirstVisitZoomBlocksTouchesUntilItEnds) {
    // The record has to say so before the scene is built. Half a second of settling is short
    // enough to catch the zoom still running with its blocker up.
    UserData::sharedUserData()->setAttr_V("is_first_time", "true");
    MapBackGroundScene* map = openMap(0.5);
    EXPECT_EQ(blockers(layer(map)), 1);
    backend->runFor(1.5);
    EXPECT_FLOAT_EQ(controller(map)->getScale(), 1.5f);
    EXPECT_EQ(blockers(layer(map)), 0);
    EXPECT_FLOAT_EQ(MapBackGroundLayer::scaleValue, 1.0f);  // only the player's own zoom is remembered
}

}  // namespace
}  // namespace maptest
