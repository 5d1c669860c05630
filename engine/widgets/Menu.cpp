/*
 * Follows one touch at a time over a set of child items and activates the item under it when the
 * touch ends. touchBegan() starts tracking, touchMoved() shifts the selection, and touchEnded() or
 * touchCancelled() finishes. They share tracking_ and selectedItem_, where the item may be null
 * while tracking goes on. Leaving the stage, turning touches off or removing the selected item
 * also ends the tracking, so that no stale state blocks the next touch.
 */
#include "engine/widgets/Menu.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/MenuItem.h"

namespace eng {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // Set before touches are turned on, because registerWithTouchDispatcher() reads the priority
    // when it registers.
    setTouchPriority(kDefaultPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    enabled_ = true;
    Size win = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    // With the anchor ignored for position, the menu's origin lies at the window's centre, so an
    // item at (0, 0) appears there. The align methods count on this.
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    tracking_ = false;
    selectedItem_ = nullptr;
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void Menu::setHandlerPriority(int priority) { setTouchPriority(priority); }

MenuItem* Menu::itemForLocation(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    // Where items overlap, the first match in child order wins.
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isVisible()) return false;
    for (Node* c = getParent(); c; c = c->getParent())
        if (!c->isVisible()) return false;
    selectedItem_ = itemForLocation(touch->getLocation());
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemForLocation(touch->getLocation());
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // Null when the finger has slid off the items. Tracking continues, so sliding back onto an
    // item selects it again.
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    MenuItem* item = selectedItem_;
    // State is cleared before the call-back runs, so the handler finds a menu that is no longer
    // tracking. The menu is held because the handler may remove it.
    selectedItem_ = nullptr;
    if (item) {
        RefPtr<Menu> keepAlive(this);
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The pointer is not retained and would dangle after the removal. Later moves and the end of
    // this touch are then ignored.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
        tracking_ = false;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::forgetTouch() {
    if (!tracking_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    tracking_ = false;
}

void Menu::onExit() {
    forgetTouch();
    Layer::onExit();
}

void Menu::setTouchEnabled(bool enabled) {
    if (!enabled) forgetTouch();
    Layer::setTouchEnabled(enabled);
}

void Menu::alignItemsVertically(float padding) {
    // Starts at minus one padding because the loop adds one per child. Two items 40 high with
    // padding 5 give 85, so their centres land at 22.5 and -22.5, first item on top.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Runs left to right: widths 60 and 20 with padding 5 start at -42.5 and put the centres at
    // -12.5 and 32.5.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace eng
