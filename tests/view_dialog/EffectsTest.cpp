// The round's effects layer, the two guides, the grey picture and the
// stepping move.

#include "DialogTestEnv.h"

#include "View/FindCore/Effect/CloundLayer.h"
#include "View/FindCore/Effect/DaojuLayer.h"
#include "View/Common/ExtMoveTo.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/Effect/MMGrayScaleSprite.h"
#include "View/FindCore/Effect/YinDaoLayer.h"
#include "app/texts/SceneFileTimes.h"
#include "data/Config.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"

#include <cmath>

using dialogtest::DialogTest;
using dialogtest::Underneath;
using dialogtest::EventCounter;

namespace {

// SetUp writes an empty scene under each of these names into the folder that is searched first.
// The effects then load without their real pictures, while their running times still come from the
// table. An effect that plays another scene file needs its name added here.
const char* const EFFECT_FILES[] = {
    "Scenebook/Effect/fire/flameEffects.sbi", "Scenebook/Effect/U235/atomicBomb.sbi",
    "Scenebook/Effect/universal/universalGlue.sbi", "Scenebook/Effect/huanggua/cucumber.sbi",
    "Scenebook/Effect/jiecao/jiecao.sbi", "Scenebook/smoke.sbi", "Scenebook/broom.sbi",
    "Scenebook/darkClouds.sbi", "Scenebook/darkClouds2.sbi", "Scenebook/MapGuide/hands.sbi"};

// Listens for the besom-guide request.
class GuideRequests : public eng::Ref {
public:
    // The observer is a local of the test, so it must be taken off the center in the destructor,
    // before its memory goes.
    GuideRequests() {
        eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(GuideRequests::heard), "JIHUODAOJU");
    }
    ~GuideRequests() override { eng::NotificationCenter::getInstance().removeObserver(this, "JIHUODAOJU"); }
    void heard(eng::Ref* object) {
        // A request without a string object is recorded as an empty name, so it still counts and
        // makes the comparison of names fail.
        auto* text = dynamic_cast<eng::StringObject*>(object);
        names.push_back(text ? text->getCString() : "");
    }
    std::vector<std::string> names;
};

class EffectsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const char* file : EFFECT_FILES) emptySceneFile(file);
        // With this at 1 the besom counts as known, and glue and clouds ask for no guide. The
        // guide test sets it back to 0 to see the requests.
        UserData::sharedUserData()->setAttrValue("THRFINDITEM", 1);
    }

    // A screen the effects layer plays over, whichever it is (the round, the
    // battle): only its drag factor and its screen cracks are used.
    struct Screen : EffectsHost {
        // The factor is only stored, so a test can read the last value set, or put in one of its
        // own to see whether the layer writes again.
        void setBoardDragFactor(float factor) override { dragFactor = factor; }
        bool hasScreenCrack() const override { return !crackEffects.empty(); }
        float dragFactor = 1.0f;
        std::vector<eng::Node*> crackEffects;
    };

    // The host is left to the test. Tests that look at neither the drag factor nor the cracks set
    // none, so adding glue, clouds, fire or an atom has to work without one.
    FindCoreEffect* effectsOnStage() {
        FindCoreEffect* effects = FindCoreEffect::create();
        scene->addChild(effects);
        return effects;
    }
};

TEST_F(EffectsTest, GlueSlowsTheDragUntilTheLastGlueIsGoneAndTheBesomRestoresItAtOnce) {
    Screen screen;
    FindCoreEffect* effects = effectsOnStage();  // under a plain layer
    effects->setHost(&screen);

    effects->addGlue(eng::Vec2(100, 100));
    effects->addGlue(eng::Vec2(200, 100));
    // The factor is set, not multiplied, for each glue: two glues give 0.2 and not 0.04. One end
    // therefore leaves it at 0.2, and only the second puts back 1.
    EXPECT_FLOAT_EQ(screen.dragFactor, 0.2f);
    effects->glueEffectOver();
    EXPECT_FLOAT_EQ(screen.dragFactor, 0.2f);
    effects->glueEffectOver();
    EXPECT_FLOAT_EQ(screen.dragFactor, 1.0f);
    // A late end with no glue left changes nothing.
    screen.dragFactor = 0.5f;
    // The 0.5 set above is neither the glue value nor the normal one, so a stray write of 0.2 or 1
    // by either call would show.
    effects->glueEffectOver();
    effects->clearAllGlueEffect();
    EXPECT_FLOAT_EQ(screen.dragFactor, 0.5f);

    screen.dragFactor = 1.0f;
    effects->addGlue(eng::Vec2(100, 100));
    effects->addGlue(eng::Vec2(200, 100));
    // One call has to do what two glue ends did above: empty the list and restore the drag without
    // waiting for an animation.
    effects->clearBadEffect(0);
    EXPECT_FLOAT_EQ(screen.dragFactor, 1.0f);
    EXPECT_TRUE(effects->getGlueEffects().empty());
}

TEST_F(EffectsTest, TheBesomIsOnlyAllowedWithABadEffectAndLeavesTheOthersPlaying) {
    Screen screen;
    FindCoreEffect* effects = effectsOnStage();  // under a plain layer
    effects->setHost(&screen);
    EXPECT_FALSE(effects->isHaveBadEffect());

    effects->addFire(0);
    effects->addU235(0);
    effects->addDiaosEffect(eng::Vec2(50, 50), 30);
    effects->addJiecao(eng::Vec2(60, 60));
    EXPECT_FALSE(effects->isHaveBadEffect()) << "fire, atom, smoke and 19 are not bad effects";

    struct Case {
        const char* name;
        void (*add)(FindCoreEffect*);
    };
    const Case bad[] = {
        {"glue", [](FindCoreEffect* e) { e->addGlue(eng::Vec2(10, 10)); }},
        {"clouds", [](FindCoreEffect* e) { e->addCloud(0); }},
        {"cucumber", [](FindCoreEffect* e) { e->addHuanggua(eng::Vec2(10, 10)); }},
    };
    // Each kind is added alone and cleared before the next, so a kind that did not count as bad
    // could not hide behind another. No time runs in this test, so the three clears leave three
    // besom effects, as counted at the end.
    for (const Case& c : bad) {
        c.add(effects);
        EXPECT_TRUE(effects->isHaveBadEffect()) << c.name;
        effects->clearBadEffect(0);
        EXPECT_FALSE(effects->isHaveBadEffect()) << c.name << " after the besom";
    }

    // A cracked screen alone is enough.
    eng::Node* crack = eng::Node::create();
    screen.crackEffects.push_back(crack);
    // The crack belongs to the host, and the layer learns of it only through hasScreenCrack. The
    // test empties the list itself to end this case.
    EXPECT_TRUE(effects->isHaveBadEffect());
    screen.crackEffects.clear();

    EXPECT_EQ(effects->getFireEffects().size(), 1u);
    EXPECT_EQ(effects->getAtomEffects().size(), 1u);
    EXPECT_EQ(effects->getSmokeEffects().size(), 1u);
    EXPECT_EQ(effects->getJiecaoEffects().size(), 1u);
    EXPECT_EQ(effects->getBesomEffects().size(), 3u);
    EXPECT_FLOAT_EQ(effects->getSmokeEffects()[0]->getRotation(), 30);
}

TEST_F(EffectsTest, EachEndRemovesTheOldestOfItsKindWhenItsAnimationHasRun) {
    FindCoreEffect* effects = effectsOnStage();
    // A fire ends 0.1 seconds before its scene file's length. The second starts 0.5 seconds after
    // the first, so its end comes 0.5 seconds later too.
    const float fire = SceneFileTimes::getseconds("Scenebook/Effect/fire/flameEffects.sbi");
    effects->addFire(0);
    seconds(0.5);
    effects->addFire(300);
    eng::Node* second = effects->getFireEffects().back();
    // The argument is an offset from x 400, so 300 lands at 700, while the height stays at 240.
    EXPECT_FLOAT_EQ(second->getPositionX(), 300 + 400);
    EXPECT_FLOAT_EQ(second->getPositionY(), 240);

    // With the 0.5 seconds already run this makes the length less 0.05, just past the first end at
    // the length less 0.1. The second ends at the length plus 0.4, and the next half second
    // reaches plus 0.45.
    seconds(fire - 0.1 - 0.5 + 0.05);
    ASSERT_EQ(effects->getFireEffects().size(), 1u);
    EXPECT_EQ(effects->getFireEffects()[0], second);
    seconds(0.5);
    EXPECT_TRUE(effects->getFireEffects().empty());
    EXPECT_EQ(effects->getChildrenCount(), 0u);

    // The atom's big sheet goes when an atom ends, and only then.
    auto& frames = eng::SpriteFrameCache::getInstance();
    // The sheet is loaded by hand so that its frame can be looked up. An end with an empty atom
    // list must leave it loaded; the end of a real atom must drop it.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sbResources/atomicBomb/yuanzidan.plist"));
    effects->u235EffectOver();
    EXPECT_NE(frames.spriteFrameByName("yuanzidan_boom.png"), nullptr) << "a late end with no atom playing";
    effects->addU235(0);
    effects->u235EffectOver();
    EXPECT_TRUE(effects->getAtomEffects().empty());
    EXPECT_EQ(frames.spriteFrameByName("yuanzidan_boom.png"), nullptr);
}

TEST_F(EffectsTest, CloudsRollInThenHangUntilTheSecondAnimationEnds) {
    FindCoreEffect* effects = effectsOnStage();
    // Both stages stop 0.1 seconds short of their file's length. The waits below go 0.05 seconds
    // past each end, so the stage is read just after it changed.
    const float rollIn = SceneFileTimes::getseconds("Scenebook/darkClouds.sbi") - 0.1f;
    const float hang = SceneFileTimes::getseconds("Scenebook/darkClouds2.sbi") - 0.1f;
    effects->addCloud(-120);
    ASSERT_EQ(effects->getClouds().size(), 1u);
    CloundLayer* cloud = effects->getClouds()[0];
    // Unlike a fire's offset, the cloud's argument is used as its x position as it stands.
    EXPECT_FLOAT_EQ(cloud->getPositionX(), -120);
    EXPECT_EQ(cloud->getStage(), 1);
    seconds(rollIn + 0.05);
    EXPECT_EQ(cloud->getStage(), 2);
    EXPECT_EQ(cloud->getChildByTag(CloundLayer::FIRST_STAGE_TAG), nullptr);
    seconds(hang + 0.05);
    EXPECT_TRUE(effects->getClouds().empty());
}

TEST_F(EffectsTest, GlueAndCloudsAskForTheBesomGuideOnceEachUntilTheBesomIsKnown) {
    UserData::sharedUserData()->setAttrValue("THRFINDITEM", 0);
    GuideRequests requests;
    FindCoreEffect* effects = effectsOnStage();
    effects->addGlue(eng::Vec2(10, 10));
    effects->addCloud(0);
    // The requests are due between 0.9 and 1.1 seconds after the effects are added. Two equal
    // names are expected, one from the glue and one from the cloud.
    seconds(0.9);
    EXPECT_TRUE(requests.names.empty());
    seconds(0.2);
    EXPECT_EQ(requests.names, (std::vector<std::string>{"SAOBA", "SAOBA"}));

    UserData::sharedUserData()->setAttrValue("THRFINDITEM", 1);
    effects->addGlue(eng::Vec2(10, 10));
    // This waits well past the 1.1 seconds in which a request would have come, so an unchanged
    // count shows that none was sent.
    seconds(1.5);
    EXPECT_EQ(requests.names.size(), 2u);
}

class SpotlightTest : public EffectsTest {
protected:
    // The base set-up must run first, because it makes the folder the pictures go into and the
    // scene that takes the layer below. The ring picture is 100 wide, which gives the hole radius
    // of 50 at full scale.
    void SetUp() override {
        EffectsTest::SetUp();
        disc("tipsquan.png", 100);
        picture("tipsquan_little.png", 40, 40);
        picture("sbResources/IntroduceBox/tips_girl.png", 120, 200);
        under = Underneath::create();
        scene->addChild(under);
    }
    // The guide gets its position before it joins the scene, then one frame runs so that it is in
    // place before the test taps.
    YinDaoLayer* openGuide(const eng::Vec2& point, int itemId = 1) {
        YinDaoLayer* guide = YinDaoLayer::create();
        guide->pauseAtPosition(point, 1.0f, itemId);
        scene->addChild(guide, 100);
        backend->step(1);
        return guide;
    }
    // A round ring picture: opaque inside, clear in the corners.
    void disc(const std::string& name, int size) {
        const std::filesystem::path path = std::filesystem::path(dir) / "pictures" / name;
        std::filesystem::create_directories(path.parent_path());
        eng::Image image(size, size);
        const float r = size / 2.0f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The distance is taken from the pixel's middle. For size 100 the corner pixel is
                // 49.5 away both ways, about 70 in all and beyond the radius of 50, so it is
                // clear.
                const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
                image.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(d <= r ? 255 : 0)});
            }
        }
        ASSERT_TRUE(image.savePNG(path.string()));
    }
    Underneath* under = nullptr;
};

TEST_F(SpotlightTest, ATapOnTheRimGoesThroughAndATapJustOutsideIsEaten) {
    EventCounter resumed(EVENT_GUIDE_RESUME_TIME);
    YinDaoLayer* guide = openGuide(eng::Vec2(300, 200));
    EXPECT_FLOAT_EQ(guide->getHoleRadius(), 50);
    EXPECT_TRUE(Config::hasTipsNewThing);

    // The hole is centred on x 300 with radius 50. A tap at 351 is 51 away and is swallowed; one
    // at 350 is exactly 50 away and counts as inside.
    backend->tap(eng::Vec2(351, 200));
    backend->step(1);
    EXPECT_EQ(under->touches, 0);
    EXPECT_NE(guide->getParent(), nullptr);
    EXPECT_EQ(resumed.count, 0);

    backend->tap(eng::Vec2(350, 200));
    backend->step(2);
    EXPECT_EQ(under->touches, 1) << "the tap through the hole reaches the round";
    EXPECT_EQ(resumed.count, 1);
    EXPECT_FALSE(Config::hasTipsNewThing) << "the guide is gone";
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SpotlightTest, TheFirstFindGuideLetsTheRoundTakeTouchesTwiceShortlyAfterOpening) {
    // The counter is made before the guide opens, so an event sent too early would be counted and
    // fail the first check.
    EventCounter touchOnly(EVENT_GUIDE_TOUCH_ONLY);
    openGuide(eng::Vec2(300, 200));
    seconds(0.08);
    EXPECT_EQ(touchOnly.count, 0);
    seconds(0.3);
    EXPECT_EQ(touchOnly.count, 2);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
}

TEST_F(SpotlightTest, TheGirlStandsOppositeThePictureAndTheHandComesCloserForLeiFengAndTheChest) {
    struct Case {
        float x;
        int itemId;
        bool mirrored;
        float handScale;
    };
    // The first two cases stand on either side of the limit: the girl is mirrored up to and
    // including x 400, and no longer at 401. Items 6 and 15 bring the hand's scale of 0.9.
    for (const Case& c : {Case{400, 1, true, 1.0f}, Case{401, 1, false, 1.0f}, Case{300, 6, true, 0.9f},
                          Case{500, 15, false, 0.9f}}) {
        YinDaoLayer* guide = openGuide(eng::Vec2(c.x, 200), c.itemId);
        const auto& parts = guide->getChildren();
        ASSERT_EQ(parts.size(), 3u);
        auto* girl = dynamic_cast<eng::Sprite*>(parts[2]);
        ASSERT_NE(girl, nullptr);
        EXPECT_EQ(girl->isFlipX(), c.mirrored) << "x " << c.x;
        // For item 6 at x 300 the hand stands at 300 + 45 = 345, and at height 200 - 36 - 22.5 =
        // 141.5.
        EXPECT_FLOAT_EQ(parts[1]->getPositionX(), c.x + 50 * c.handScale) << "item " << c.itemId;
        EXPECT_FLOAT_EQ(parts[1]->getPositionY(), 200 - 40 * c.handScale - 25 * c.handScale);
        EXPECT_FLOAT_EQ(guide->getHoleRadius(), 50) << "the hole keeps the full scale";
        // The guide goes before the next case opens its own. The parts are read before this, since
        // the list belongs to the guide.
        guide->removeFromParentAndCleanup(true);
        backend->step(1);
    }
}

TEST_F(SpotlightTest, TheItemGuidePausesTheGameUntilTheButtonUnderTheHoleIsTapped) {
    YinDaoLayer* guide = YinDaoLayer::create();
    // The scale of 0.4 turns the ring's radius of 50 into 20. Around height 40 the hole reaches up
    // to 60, so 61 is swallowed and 60 goes through. Touches have to be handled while the director
    // is paused, or the game could not resume.
    guide->jihuoAtPosition(eng::Vec2(700, 40), 0.4f, 3);
    scene->addChild(guide, 100);
    backend->step(1);
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    EXPECT_FLOAT_EQ(guide->getHoleRadius(), 20) << "with the round's 0.4 the ring's own radius";
    backend->tap(eng::Vec2(700, 61));
    backend->step(1);
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    backend->tap(eng::Vec2(700, 60));
    backend->step(1);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    EXPECT_EQ(under->touches, 1);
}

TEST_F(SpotlightTest, AGuideNeverShownEatsEveryTouch) {
    // Neither of the two positioning calls is made, so there is no hole to tap through. The points
    // are two opposite corners and the middle of the screen.
    YinDaoLayer* guide = YinDaoLayer::create();
    scene->addChild(guide, 100);
    backend->step(1);
    for (const eng::Vec2& p : {eng::Vec2(0, 0), eng::Vec2(400, 240), eng::Vec2(799, 479)}) {
        backend->tap(p);
        backend->step(1);
    }
    EXPECT_EQ(under->touches, 0);
    EXPECT_NE(guide->getParent(), nullptr);
}

TEST_F(SpotlightTest, TheOverlayIsDarkWithAClearHole) {
    // The white layer lies behind the rest, so each channel shows directly how much the overlay
    // darkens: about 255 - 200 = 55 where it covers.
    scene->addChild(eng::LayerColor::create(eng::Color4B(255, 255, 255, 255)), -1);
    openGuide(eng::Vec2(300, 200));
    backend->step(1);
    const eng::Image shot = backend->captureDesignArea();
    ASSERT_FALSE(shot.empty());
    // Rows of the capture run top to bottom.
    const eng::Image::Pixel inHole = shot.pixelAt(300, 480 - 200);
    const eng::Image::Pixel outside = shot.pixelAt(600, 480 - 400);
    // Inside the ring's square but outside its circle the overlay stays.
    const eng::Image::Pixel ringCorner = shot.pixelAt(300 - 47, 480 - (200 + 47));
    EXPECT_GT(inHole.r, 240);
    EXPECT_NEAR(outside.r, 255 - 200, 6);
    EXPECT_NEAR(ringCorner.r, 255 - 200, 6);
}

TEST_F(SpotlightTest, ThePickerGuideSeesTouchesWithoutEatingThemAndClosesOnTheFirstEnd) {
    DaojuLayer* guide = DaojuLayer::create();
    scene->addChild(guide, 1000);
    backend->step(1);
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    backend->touchDown(0, eng::Vec2(50, 400));
    backend->step(1);
    // The layer below has counted the touch while the guide is still open, so the guide did not
    // keep it. Only lifting the finger closes the guide and resumes the director.
    EXPECT_EQ(under->touches, 1);
    EXPECT_NE(guide->getParent(), nullptr);
    backend->touchUp(0, eng::Vec2(50, 400));
    backend->step(1);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(EffectsTest, GreyPictureIgnoresColourAndOpacityAndMissingPicturesGiveNull) {
    picture("white.png", 40, 40, {255, 255, 255, 255});
    MMGrayScaleSprite* grey = MMGrayScaleSprite::create("white.png");
    ASSERT_NE(grey, nullptr);
    grey->setColor(eng::Color3B(255, 0, 0));
    grey->setOpacity(60);
    grey->setPosition(400, 240);
    scene->addChild(grey);
    backend->step(1);
    const eng::Image::Pixel p = backend->captureDesignArea().pixelAt(400, 240);
    // White comes out at about 51 in all three channels, a fifth of 255. The red tint set above
    // would have pulled green and blue away from red.
    EXPECT_NEAR(p.r, 51, 1);
    EXPECT_NEAR(p.g, 51, 1);
    EXPECT_NEAR(p.b, 51, 1);
    EXPECT_EQ(MMGrayScaleSprite::create("no-such-picture.png"), nullptr);
}

class StepRecorder : public eng::Ref {
public:
    // The position is read during the call, so a report sent before the node was moved would leave
    // the last entry short of 100.
    void step(eng::Node* node) { xs.push_back(node->getPositionX()); }
    std::vector<float> xs;
};

TEST_F(EffectsTest, SteppingMoveReportsTheMovedNodeAfterEveryStep) {
    StepRecorder recorder;
    eng::Node* counter = eng::Node::create();
    eng::Node* plain = eng::Node::create();
    scene->addChild(counter);
    scene->addChild(plain);
    counter->runAction(ExtMoveTo::create(0.5f, eng::Vec2(100, 0), &recorder, callfuncN_selector(StepRecorder::step)));
    // A move without target and selector must still run to its end; only the report is left out.
    plain->runAction(ExtMoveTo::create(0.5f, eng::Vec2(100, 0), nullptr, nullptr));
    seconds(0.6);
    // At least 29 reports in half a second rule out a single call at the end. The order check
    // allows equal neighbours but no step back.
    ASSERT_GE(recorder.xs.size(), 29u);
    EXPECT_TRUE(std::is_sorted(recorder.xs.begin(), recorder.xs.end()));
    EXPECT_FLOAT_EQ(recorder.xs.back(), 100);
    EXPECT_FLOAT_EQ(plain->getPositionX(), 100);
}

}  // namespace
