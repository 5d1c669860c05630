/*
 * Shows the player as one of two child sprites: the marker, which init creates for good, or a
 * vehicle that exists only between changeTo and changeBack. The bobbing is a tagged action on the
 * marker, so it can be started and stopped apart from the swap.
 */
#include "View/Map/PlayerView.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"

PlayerView* PlayerView::create() {
    return eng::createChecked<PlayerView>();
}

bool PlayerView::init() {
    if (!eng::Node::init()) return false;
    marker = eng::Sprite::create("blocks/player.png");
    // An empty sprite stands in for a missing picture, because the other methods use marker
    // without a check.
    if (!marker) marker = eng::Sprite::create();
    marker->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    marker->setPositionY(30);
    marker->setScale(5.0f / 9.0f);
    addChild(marker);
    stayOnMissionStatus();
    return true;
}

void PlayerView::stayOnMissionStatus() {
    // A second call while bobbing changes nothing, so two loops never pull at the marker together.
    if (marker->getActionByTag(BOBBING_TAG)) return;
    // One cycle takes two seconds, from y 30 up to 45 and back; 30 is also the height set in init,
    // so the first cycle starts without a jump.
    eng::Action* bob = eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(1.0f, eng::Vec2(0, 45)), eng::MoveTo::create(1.0f, eng::Vec2(0, 30)), nullptr));
    bob->setTag(BOBBING_TAG);
    marker->runAction(bob);
}

void PlayerView::movingStatus() { marker->stopActionByTag(BOBBING_TAG); }

void PlayerView::changeTo(int vehicleNumber) {
    // A vehicle still on show is replaced, not stacked under the new one.
    if (vehicle) vehicle->removeFromParent();
    vehicle = eng::Sprite::create("blocks/trafficTool" + std::to_string(vehicleNumber) + ".png");
    if (!vehicle) return;  // no picture: the figure stays as it is
    marker->setVisible(false);
    vehicle->setPosition(-vehicle->getContentSize().width * 0.5f, 0);
    addChild(vehicle, 1);
}

void PlayerView::changeBack() {
    if (vehicle) {
        vehicle->removeFromParent();
        vehicle = nullptr;
    }
    marker->setVisible(true);
}
