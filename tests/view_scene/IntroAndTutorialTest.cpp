// The intro scene (two loading passes, the video once per installation) and
// the first-level tutorial over level 101.

#include "SceneTestSupport.h"

#include "View/FindCore/FindLayer.h"
#include "View/FindCore/FindScene.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Scene/LoadingLayer.h"
#include "View/Scene/OldGuideLayer.h"
#include "View/Scene/VideoScene.h"
#include "services/events/ComEventDispacher.h"
#include "engine/widgets/Menu.h"

namespace {

using scenetest::SceneTest;

// The intro is loaded in two passes while a loading layer lies over the scene. The tests drive
// frames until that layer is gone, then look at what the host was asked for and which scene runs.
class IntroTest : public SceneTest {
protected:
    VideoScene* startIntro() {
        VideoScene* intro = VideoScene::scene();
        intro->begingLoading();
        if (running()) {
            eng::Director::getInstance()->replaceScene(intro);
            backend->step(1);
        } else {
            runScene(intro);
        }
        return intro;
    }
    // Until the loading layer is gone (both passes done).
    void loadBothPasses(VideoScene* intro) {
        // Held here: once loaded it may hand over to the map at once.
        intro->retain();
        // Ends on the frame the layer goes. The limit of 300 frames turns a load that never
        // finishes into a failed expectation below instead of an endless loop.
        for (int frame = 0; frame < 300 && intro->getLoadingLayer(); ++frame) backend->step(1);
        EXPECT_EQ(intro->getLoadingLayer(), nullptr);
        intro->release();
    }
};

TEST_F(IntroTest, ANewPlayerSeesTheVideoOnceAndGoesToTheMapWhenItEnds) {
    VideoScene* intro = startIntro();
    loadBothPasses(intro);
    // An ASSERT, because without the request there is no video whose end could be reported below.
    ASSERT_EQ(videos, std::vector<std::string>{"guidevideo.mp4"});
    EXPECT_EQ(sent("juqing,"), 0) << "waiting for the video";
    seconds(1);
    EXPECT_EQ(running(), intro);
    // The host's entry for the end of the video, called directly as the player would. The intro
    // does not leave by itself: a second has passed above and it was still the running scene.
    Java_com_tavor_org_KIVU_videoPlayerOver();
    EXPECT_EQ(sent("juqing,"), 1);
    seconds(0.2);
    EXPECT_NE(dynamic_cast<MapBackGroundScene*>(running()), nullptr);

    // Later starts, however the first video ended, go straight to the map.
    eng::Director::getInstance()->reset();
    // A restart of the game as the record sees it: director and backend are new, while the player
    // record and the fixture's lists stay. That is why the count of videos is still 1 after the
    // second start.
    backend = std::make_unique<eng::HeadlessBackend>();
    loadBothPasses(startIntro());
    backend->step(1);
    EXPECT_EQ(videos.size(), 1u);
    EXPECT_NE(dynamic_cast<MapBackGroundScene*>(running()), nullptr);
}

TEST_F(IntroTest, AHostWithoutAVideoPlayerDoesNotStrandANewPlayer) {
    // Class, name and signature are the ones installHost registered. The rest of the host stays in
    // place, so only the video request finds nobody to answer it.
    HostMethodTable::getInstance().unregisterMethod("com/tavor/org/KIVU", "playGuideVideo", "(Ljava/lang/String;)V");
    loadBothPasses(startIntro());
    backend->step(1);
    EXPECT_NE(dynamic_cast<MapBackGroundScene*>(running()), nullptr);
}

TEST_F(IntroTest, ThePageTurnPicturesLoadOnlyBeforeTheMapGuideWasSeen) {
    auto hasPageTurn = [] {
        const auto list = VideoScene::firstPictures();
        return std::find(list.begin(), list.end(), "sbResources/fanyeshiyitu.png") != list.end();
    };
    EXPECT_TRUE(hasPageTurn());
    // The value is the text "true", stored as a string rather than a number.
    UserData::sharedUserData()->setAttr_V("is_first_time", "true");
    EXPECT_FALSE(hasPageTurn());
    // The size of the second pass is pinned, so adding or removing a picture there means changing
    // this number too.
    EXPECT_EQ(VideoScene::secondPictures().size(), 19u);
}

class TutorialTest : public SceneTest {
protected:
    FindLayer* openRound(const std::string& level) {
        FindScene* round = FindScene::sceneForLevel(level);
        runScene(round);
        for (eng::Node* child : round->getChildren())
            if (auto* layer = dynamic_cast<FindLayer*>(child)) return layer;
        ADD_FAILURE() << "no round on " << level;
        return nullptr;
    }
    // Null is a proper answer here and records no failure, unlike in openRound: several tests
    // expect a round without the tutorial.
    static OldGuideLayer* tutorialOn(FindLayer* round) {
        for (eng::Node* child : round->getChildren())
            if (auto* layer = dynamic_cast<OldGuideLayer*>(child)) return layer;
        return nullptr;
    }
};

TEST_F(TutorialTest, OnlyTheFirstPlayOfLevel101HasTheTutorial) {
    FindLayer* first = openRound("101");
    EXPECT_NE(tutorialOn(first), nullptr);
    EXPECT_EQ(first->getWorld(), nullptr) << "the board waits for the tutorial";
    // The mark is set by opening the round, not by finishing the tutorial; nobody has touched the
    // apple yet.
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue("isShowAppleGuide"), 1);

    eng::Director::getInstance()->reset();
    backend = std::make_unique<eng::HeadlessBackend>();
    FindLayer* again = openRound("101");
    EXPECT_EQ(tutorialOn(again), nullptr);
    EXPECT_NE(again->getWorld(), nullptr);

    // With the mark cleared the level alone decides: 102 has no tutorial although the record says
    // it was not shown.
    UserData::sharedUserData()->setAttrValue("isShowAppleGuide", 0);
    eng::Director::getInstance()->reset();
    backend = std::make_unique<eng::HeadlessBackend>();
    EXPECT_EQ(tutorialOn(openRound("102")), nullptr);
}

TEST_F(TutorialTest, TheAppleCountsFromFourSecondsOnceAndThenTheRoundBegins) {
    FindLayer* round = openRound("101");
    OldGuideLayer* tutorial = tutorialOn(round);
    ASSERT_NE(tutorial, nullptr);
    const eng::Vec2 apple = OldGuideLayer::APPLE_POSITION;
    // The early taps fall about 2 s after the start. The 0.6 s and 2 s waited below bring the time
    // to about 4.6 s, past the four seconds from which the apple counts.
    seconds(2);
    backend->tap(apple);
    backend->tap(eng::Vec2(100, 100));
    seconds(0.6);
    EXPECT_EQ(sent("guanka1_pingguo,"), 0) << "too early";

    seconds(2);
    // A second finger while one is held is not the tutorial's.
    backend->touchDown(0, eng::Vec2(100, 100));
    // Finger 1 goes down and up on the apple while finger 0 rests elsewhere. The time is already
    // right, so a count of 0 can only come from the rule about the second finger.
    backend->touchDown(1, apple);
    backend->touchUp(1, apple);
    backend->touchUp(0, eng::Vec2(100, 100));
    backend->step(1);
    EXPECT_EQ(sent("guanka1_pingguo,"), 0);

    backend->tap(apple);
    backend->tap(apple);
    EXPECT_EQ(sent("guanka1_pingguo,"), 1) << "the apple is taken once";
    // The board is missing while the tutorial runs, so its appearance marks the handover. The wait
    // stops there, or after 600 frames if it never comes.
    for (int frame = 0; frame < 600 && !round->getWorld(); ++frame) backend->step(1);
    EXPECT_NE(round->getWorld(), nullptr) << "EVENT_FIRST_LEVEL_GUIDE_DONE and EVENT_ROUND_RESUME built and started the round";
    // One frame more, so that the tutorial has left the round's children before they are searched.
    backend->step(1);
    EXPECT_EQ(tutorialOn(round), nullptr);
}

}  // namespace
