// The board view: how a picture view follows its model picture, the grey
// pictures the atom leaves, and the security belt with its bags and misses.

#include "RoundScreenSupport.h"

#include "View/FindCore/Effect/MMGrayScaleSprite.h"
#include "View/FindCore/FindThingSecurityMissPanel.h"
#include "View/FindCore/FindThingsConditionTfView.h"
#include "View/FindCore/FindThingsSecurityWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

namespace {

class BoardViewTest : public RoundScreenTest {
protected:
    // A picture view on a running scene.
    FindThingsNode* viewOf(FindNode& node) {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        backend->step();
        FindThingsNode* view = FindThingsNode::create();
        view->setData(&node, true, 0, "");
        scene->addChild(view);
        return view;
    }
    static const std::string* textureKey(FindThingsNode* view) {
        return view->getSprite() && view->getSprite()->getTexture() ? &view->getSprite()->getTexture()->getKey()
                                                                     : nullptr;
    }
};

TEST_F(BoardViewTest, APictureViewFollowsItsModelPicture) {
    std::unique_ptr<NormalFind> round(makeRound("102"));
    FindNode& node = put(*round, "100", 300, 150);
    FindThingsNode* view = viewOf(node);
    ASSERT_NE(view->getSprite(), nullptr);
    eng::Sprite* first = view->getSprite();
    EXPECT_EQ(view->getContentSize(), eng::Size(static_cast<float>(node.boxW), static_cast<float>(node.boxH)));

    // Replaced by another picture: the old one spins away, the new one shows
    // at the same place.
    node.item = Item::getone("116");
    view->setData(&node, true, 0, "target");
    EXPECT_EQ(view->getTag(), "target");
    backend->runFor(0.6);
    ASSERT_NE(view->getSprite(), nullptr);
    EXPECT_NE(view->getSprite(), first);
    ASSERT_NE(textureKey(view), nullptr);
    EXPECT_NE(textureKey(view)->find("Item/116.png"), std::string::npos);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->getSprite()->getPosition(), eng::Vec2(static_cast<float>(node.boxW / 2), static_cast<float>(node.boxH / 2)));

    // Gone from the board: it spins away after the delay and the view hides.
    node.alive = false;
    view->setData(&node, false, 0.3f, "");
    backend->runFor(0.5);
    EXPECT_TRUE(view->isVisible());
    backend->runFor(0.4);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(BoardViewTest, UnderTheAtomChangedPicturesTurnGrey) {
    std::unique_ptr<NormalFind> round(makeRound("102"));
    FindNode& node = put(*round, "100", 300, 150);
    node.rotation = 12;
    FindThingsNode* view = viewOf(node);
    node.alive = false;
    UserData::is_atom = true;
    view->setData(&node, false, 0, "");
    UserData::is_atom = false;
    backend->runFor(1);
    EXPECT_TRUE(view->isVisible());
    ASSERT_NE(dynamic_cast<MMGrayScaleSprite*>(view->getSprite()), nullptr);
    EXPECT_EQ(view->getSprite()->getRotation(), 0);
}

TEST_F(BoardViewTest, TheHitTestUsesTheTurnedPicture) {
    std::unique_ptr<NormalFind> round(makeRound("102"));
    FindNode& node = put(*round, "102", 300, 150);  // 68 x 93, a tall picture
    node.rotation = 90;
    FindThingsNode* view = viewOf(node);
    view->setPosition(400, 240);
    view->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    backend->step();
    // Turned a quarter, the picture lies wide: 40 points beside the centre
    // is inside, 40 points above it is not.
    eng::Vec2 centre = view->convertToWorldSpace(view->getSprite()->getPosition());
    EXPECT_TRUE(view->hitTestPoint(centre));
    EXPECT_TRUE(view->hitTestPoint(centre + eng::Vec2(40, 0)));
    EXPECT_FALSE(view->hitTestPoint(centre + eng::Vec2(0, 40)));
    view->setScale(0);  // before its pop-in
    EXPECT_FALSE(view->hitTestPoint(centre));
}

TEST_F(BoardViewTest, AMissedContrabandPausesTheBeltOnceAndCountsAsAMiss) {
    NormalFind* round = makeRound("150");
    ASSERT_TRUE(round->isSecurityMode());
    // Bag 0 carries one contraband picture; the bags after it are empty.
    round->nodes.clear();
    for (int bag = 0; bag < 40; ++bag) round->nodes[bag];
    FindNode& contraband = put(*round, "900", 100, 150, 0);
    put(*round, "800", 300, 150, 0);
    FindLayer* layer = start(round, 5);
    ASSERT_NE(layer, nullptr);
    FindThingsWorld* world = layer->getWorld();
    ASSERT_EQ(world->getBags().size(), 2u);
    FindThingsSecurityWorld* firstBag = world->getBags().front();
    FindThingsNode* missedView = world->viewForId(contraband.id);
    ASSERT_NE(missedView, nullptr);
    EXPECT_TRUE(world->isBeltMoving());
    int errorsAllowed = layer->getTopView()->getConditionViews().at(0)->getCount();

    auto missPanel = [world]() -> FindThingSecurityMissPanel* {
        for (eng::Node* child : world->getChildren()) {
            if (auto* panel = dynamic_cast<FindThingSecurityMissPanel*>(child)) return panel;
        }
        return nullptr;
    };
    // The bag starts a screen to the left; at 120 points a second the
    // picture leaves the right edge after about 14 seconds.
    double waited = 0;
    while (!missPanel() && waited < 30) {
        backend->runFor(0.25);
        waited += 0.25;
    }
    ASSERT_NE(missPanel(), nullptr);
    EXPECT_TRUE(missedView->found);
    EXPECT_FALSE(world->isBeltMoving());
    backend->runFor(2);
    EXPECT_FALSE(world->isBeltMoving());  // still the panel
    backend->runFor(1.5);
    EXPECT_EQ(missPanel(), nullptr);
    EXPECT_TRUE(world->isBeltMoving());
    EXPECT_EQ(layer->getTopView()->getConditionViews().at(0)->getCount(), errorsAllowed - 1);

    // The same picture is not missed twice; the bag leaves and the next comes.
    while (world->getBags().front() == firstBag && waited < 60) {
        backend->runFor(0.5);
        waited += 0.5;
        EXPECT_EQ(missPanel(), nullptr);
    }
    EXPECT_NE(world->getBags().front(), firstBag);
    EXPECT_EQ(world->getBags().size(), 2u);
}

}  // namespace
