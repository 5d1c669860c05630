// The board's touches in a running round where a player does something a
// little unusual: a second finger, touches turned off under a held finger.

#include "RoundScreenSupport.h"

#include "View/Dialog/ConditionHintDialog.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/Effect/YinDaoLayer.h"
#include "services/events/ComEventDispacher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"

namespace {
const std::string FRUIT = "水果";

class BoardTouchTest : public RoundScreenTest {};

// A screen of its own on the road, with the battle's numbers: what it hears.
class RoadOwner : public eng::Layer, public BoardTouchListener {
public:
    static RoadOwner* create(float slop) {
        auto* owner = new RoadOwner(slop);
        owner->init();
        owner->autorelease();
        return owner;
    }
    explicit RoadOwner(float slop) : road(slop, *this) {}
    bool touchBegan(eng::Touch* t) override { return road.touchBegan(t); }
    void touchMoved(eng::Touch* t) override { road.touchMoved(t); }
    void touchEnded(eng::Touch* t) override { road.touchEnded(t); }
    void touchCancelled(eng::Touch* t) override { road.touchCancelled(t); }

    bool boardPointHidden(const eng::Vec2& p) const override { return hidden.containsPoint(p); }
    void boardDragStarted() override { heard += "drag "; }
    void boardTapped(FindThingsNode* picture) override {
        heard += "tap " + std::to_string(picture->getFindItemId()) + " ";
        pressedWhenTapped = picture->getScale();
    }
    void boardTouchEnded() override { heard += "end"; }

    BoardTouchRoad road;
    eng::Rect hidden;
    std::string heard;
    float pressedWhenTapped = 0;
};

TEST_F(BoardTouchTest, ASecondFingerNeitherMovesTheBoardNorEndsTheTouch) {
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    FindNode& apple = put(*round, "100", 400, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    FindThingsWorld* world = layer->getWorld();
    eng::Vec2 at = onScreen(layer, apple);

    // A drag with a second finger coming down, moving and lifting meanwhile.
    backend->touchDown(1, at);
    backend->step();
    backend->touchMove(1, eng::Vec2(at.x - 50, at.y));
    backend->step();
    ASSERT_FLOAT_EQ(world->getPositionX(), -50);
    backend->touchDown(2, eng::Vec2(600, 250));
    backend->step();
    backend->touchMove(2, eng::Vec2(700, 250));
    backend->step();
    EXPECT_FLOAT_EQ(world->getPositionX(), -50);
    backend->touchMove(1, eng::Vec2(at.x - 60, at.y));
    backend->step();
    EXPECT_FLOAT_EQ(world->getPositionX(), -60);
    backend->touchUp(2, eng::Vec2(700, 250));
    backend->step();
    EXPECT_TRUE(layer->isMoved());
    backend->touchUp(1, eng::Vec2(at.x - 60, at.y));
    backend->runFor(0.4);
    EXPECT_EQ(round->foundCount, 0);
    EXPECT_FLOAT_EQ(world->getPositionX(), 800 - world->getPicturesWidth());  // snapped back to the far end

    // A tap with a second finger down and up meanwhile still taps.
    at = onScreen(layer, apple);
    backend->touchDown(1, at);
    backend->step();
    backend->touchDown(2, eng::Vec2(600, 250));
    backend->step();
    backend->touchUp(2, eng::Vec2(600, 250));
    backend->step();
    EXPECT_FLOAT_EQ(world->viewForId(apple.id)->getScale(), 0.8f);  // still pressed
    backend->touchUp(1, at);
    backend->step();
    EXPECT_EQ(round->foundCount, 1);
}

TEST_F(BoardTouchTest, TouchesTurnedOffUnderAHeldFingerForgetIt) {
    struct Case {
        const char* what;
        void (*turnOff)();
    };
    const Case cases[] = {
        {"the item guide", [] {
             eng::NotificationCenter::getInstance().postNotification("JIHUODAOJU", eng::StringObject::create("ADDTIME"));
         }},
        {"the round's end", [] { ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_LOST); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NormalFind* round = makeRound("114");
        round->finding[0] = {FRUIT, 3};
        FindNode& apple = put(*round, "100", 300, 150);
        FindLayer* layer = start(round);
        ASSERT_NE(layer, nullptr);
        FindThingsNode* view = layer->getWorld()->viewForId(apple.id);
        backend->touchDown(1, onScreen(layer, apple));
        backend->touchMove(1, onScreen(layer, apple) + eng::Vec2(3, 0));
        backend->step();
        ASSERT_FLOAT_EQ(view->getScale(), 0.8f);
        c.turnOff();
        backend->step();
        EXPECT_FALSE(layer->isTouchEnabled());
        // The held picture is let go and stops jiggling.
        EXPECT_FLOAT_EQ(view->getScale(), 1.0f);
        EXPECT_FALSE(view->jiggling);
        backend->touchUp(1, onScreen(layer, apple));
        backend->step();
        EXPECT_EQ(round->foundCount, 0);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(BoardTouchTest, ATouchAfterTouchesCameBackStartsAfresh) {
    NormalFind* round = makeRound("102");  // one screen wide: any pull is past an end
    round->finding[0] = {FRUIT, 3};
    FindNode& apple = put(*round, "100", 300, 150);
    FindNode& pear = put(*round, "101", 500, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    // The finger goes down on the apple and drags; the item guide turns
    // touches off; the finger lifts unseen, and touches come back.
    backend->touchDown(1, onScreen(layer, apple));
    backend->step();
    backend->touchMove(1, onScreen(layer, apple) + eng::Vec2(-40, 0));
    backend->step();
    eng::NotificationCenter::getInstance().postNotification("JIHUODAOJU", eng::StringObject::create("ADDTIME"));
    backend->step();
    backend->touchUp(1, eng::Vec2(100, 100));
    backend->step();
    EXPECT_FLOAT_EQ(layer->getWorld()->getPositionX(), 800 - layer->getWorld()->getPicturesWidth());  // not left pulled past the far end
    // The guide closes as a tap in its hole closes it.
    for (eng::Node* child : layer->getChildren()) {
        if (auto* guide = dynamic_cast<YinDaoLayer*>(child)) {
            guide->removeFromParent();
            break;
        }
    }
    eng::Director::getInstance()->resume();
    ComEventDispacher::getInstance()->dispachEvent(EVENT_GUIDE_RESUME_TIME);
    ASSERT_TRUE(layer->isTouchEnabled());
    // The next touch is a plain tap on the pear, not the end of that drag.
    tap(onScreen(layer, pear));
    EXPECT_EQ(round->foundCount, 1);
    EXPECT_TRUE(apple.alive);
    EXPECT_EQ(apple.item->getid(), "100");
}

TEST_F(BoardTouchTest, TheRoadOnAnotherScreenWithItsOwnSlopAndDragFactor) {
    NormalFind* round = makeRound("102");
    FindNode& first = put(*round, "100", 300, 150);
    FindNode& second = put(*round, "101", 310, 150);  // overlaps the first
    eng::Scene* scene = eng::Scene::create();
    RoadOwner* owner = RoadOwner::create(10);
    FindThingsWorld* board = FindThingsWorld::create(round, false);
    eng::Node* alongside = eng::Node::create();
    owner->addChild(board);
    owner->addChild(alongside);
    owner->road.attach(owner, board, alongside);
    owner->road.setTouchArea(eng::Rect(0, 40, round->width, 400));
    owner->road.setBoardWidth(round->width);
    owner->road.setDragFactor(0.5f);
    owner->setTouchEnabled(true);
    scene->addChild(owner);
    eng::Director::getInstance()->runWithScene(scene);
    backend->runFor(6);  // the pictures have popped in
    std::unique_ptr<NormalFind> owned(round);

    FindThingsNode* view = board->viewForId(first.id);
    eng::Vec2 at = view->getParent()->convertToWorldSpace(view->getPosition());
    eng::Vec2 between = (at + board->viewForId(second.id)->getParent()->convertToWorldSpace(
                                  board->viewForId(second.id)->getPosition())) * 0.5f;
    struct Case {
        const char* what;
        float dx;
        std::string heard;
        float boardX;
    };
    for (const Case& c : {Case{"within the slop: a tap on the first placed", 10, "tap 0 end", 5},
                          Case{"beyond it: a drag at half the finger's pace", -11, "drag end", -5.5f}}) {
        SCOPED_TRACE(c.what);
        owner->heard.clear();
        backend->touchDown(1, between);
        backend->step();
        EXPECT_FLOAT_EQ(view->getScale(), 0.8f);
        backend->touchMove(1, eng::Vec2(between.x + c.dx, between.y));
        backend->step();
        EXPECT_FLOAT_EQ(board->getPositionX(), c.boardX);
        EXPECT_FLOAT_EQ(alongside->getPositionX(), c.boardX);
        backend->touchUp(1, eng::Vec2(between.x + c.dx, between.y));
        backend->runFor(0.4);
        EXPECT_EQ(owner->heard, c.heard);
        EXPECT_FLOAT_EQ(view->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(board->getPositionX(), 0);  // back inside
        EXPECT_FLOAT_EQ(alongside->getPositionX(), 0);
    }
    EXPECT_FLOAT_EQ(owner->pressedWhenTapped, 0.8f);

    // Where the owner says the board is hidden, a touch picks nothing.
    owner->heard.clear();
    owner->hidden = eng::Rect(between.x - 5, between.y - 5, 10, 10);
    backend->tap(between);
    backend->step();
    EXPECT_EQ(owner->heard, "end");
    EXPECT_FLOAT_EQ(view->getScale(), 1.0f);

    // Outside the touch area the road refuses the touch.
    owner->heard.clear();
    backend->tap(eng::Vec2(400, 20));
    backend->step();
    EXPECT_EQ(owner->heard, "");
    eng::Director::getInstance()->reset();  // the board goes before its round
}

}  // namespace

namespace {

TEST_F(BoardTouchTest, ATapUnderTheNewTargetHintReachesNoPicture) {
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    round->finding[1] = {"天空", 2};  // nothing on this board
    FindNode& apple = put(*round, "100", 150, 150);
    FindNode& underHint = put(*round, "117", 400, 150);  // the middle of the screen
    FindNode& aside = put(*round, "117", 720, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    FindSceneTopView* top = layer->getTopView();
    // The find that fills a slot anew brings up the short hint.
    round->newFindSlots = {1};
    tap(onScreen(layer, apple));
    ASSERT_EQ(round->foundCount, 1);
    backend->runFor(0.4);
    ConditionHintDialog* hint = nullptr;
    for (eng::Node* child : layer->getChildren()) {
        if (auto* h = dynamic_cast<ConditionHintDialog*>(child)) hint = h;
    }
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->coversPoint(onScreen(layer, underHint)));
    ASSERT_FALSE(hint->coversPoint(onScreen(layer, aside)));

    int left = top->getLeftTime();
    tap(onScreen(layer, underHint));
    // (the clock may tick meanwhile)
    EXPECT_GE(top->getLeftTime(), left - 1) << "no penalty for a picture under the hint";
    EXPECT_EQ(round->foundCount, 1);
    EXPECT_FLOAT_EQ(layer->getWorld()->viewForId(underHint.id)->getScale(), 1.0f);
    left = top->getLeftTime();
    tap(onScreen(layer, aside));
    EXPECT_NEAR(top->getLeftTime(), left - 8, 1) << "beside the hint a wrong tap costs as before";

    // Once the hint has gone the picture under it taps as usual.
    backend->runFor(1.5);
    left = top->getLeftTime();
    tap(onScreen(layer, underHint));
    EXPECT_NEAR(top->getLeftTime(), left - 8, 1);
}

}  // namespace

namespace {

TEST_F(BoardTouchTest, OnTheSecurityBeltTheFingerMayWanderAndStillTap) {
    srand48(3);
    FindScene* scene = FindScene::sceneForLevel("150");
    ASSERT_NE(scene, nullptr);
    eng::Director::getInstance()->runWithScene(scene);
    backend->runFor(9.5);  // the belt is moving
    FindLayer* layer = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<FindLayer*>(child)) layer = found;
    }
    ASSERT_NE(layer, nullptr);
    // A picture well inside the screen, and the first under its centre.
    eng::Vec2 at;
    FindThingsNode* picture = nullptr;
    for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        if (!view->isVisible() || !view->getSprite()) continue;
        const eng::Size& size = view->getSprite()->getContentSize();
        eng::Vec2 p = view->getSprite()->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        if (p.x < 150 || p.x > 650 || !view->hitTestPoint(p)) continue;
        FindThingsNode* first = nullptr;
        for (eng::Ref* o : *layer->getWorld()->getThingsArr()) {
            auto* other = static_cast<FindThingsNode*>(o);
            if (other->isVisible() && other->hitTestPoint(p)) {
                first = other;
                break;
            }
        }
        if (first != view) continue;
        picture = view;
        at = p;
        break;
    }
    ASSERT_NE(picture, nullptr);
    NormalFind* round = layer->getRound();
    int found = round->foundCount;
    int left = layer->getTopView()->getLeftTime();
    float boardX = layer->getWorld()->getPositionX();
    backend->touchDown(1, at);
    backend->step();
    backend->touchMove(1, at + eng::Vec2(40, 0));
    backend->step();
    backend->touchUp(1, at + eng::Vec2(40, 0));
    backend->step();
    EXPECT_FLOAT_EQ(layer->getWorld()->getPositionX(), boardX);  // the finger moves no belt
    // The tap was answered: a find, or the penalty of a wrong tap.
    EXPECT_TRUE(round->foundCount == found + 1 || layer->getTopView()->getLeftTime() <= left - 7)
        << "found " << round->foundCount << " (was " << found << "), clock " << layer->getTopView()->getLeftTime()
        << " (was " << left << ")";
    EXPECT_TRUE(picture->found || round->foundCount == found);
}

}  // namespace

namespace {

TEST_F(BoardTouchTest, TheEffectsLayerSlowsTheDragAndSeesTheCrackThroughItsScreen) {
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    FindNode& glue = put(*round, "8", 250, 150);
    FindNode& crack = put(*round, "12", 550, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    FindCoreEffect* effects = layer->getEffects();
    EXPECT_FALSE(effects->isHaveBadEffect());
    tap(onScreen(layer, crack));
    EXPECT_TRUE(layer->hasScreenCrack());
    EXPECT_TRUE(effects->isHaveBadEffect()) << "a cracked screen lets the besom sweep";

    tap(onScreen(layer, glue));
    EXPECT_FLOAT_EQ(layer->getTouchRoad().getDragFactor(), 0.2f);
    backend->touchDown(1, eng::Vec2(400, 300));
    backend->step();
    backend->touchMove(1, eng::Vec2(350, 300));
    backend->step();
    EXPECT_FLOAT_EQ(layer->getWorld()->getPositionX(), -10);  // a fifth of the finger's way
    EXPECT_FLOAT_EQ(effects->getPositionX(), -10);
    backend->touchUp(1, eng::Vec2(350, 300));
    backend->step();
}

}  // namespace
