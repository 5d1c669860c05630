/*
 * Implements the buttons a menu holds: a plain item with a target and selector, one that shows a
 * picture for its state, one that loads those pictures by name, and one that steps through several
 * sub-items. State changes go to the base class first and are then passed on to pictures or
 * sub-items. For a picture item, updateImagesVisibility() turns the current state into a single
 * visible child. A toggle keeps references to its sub-items but has only the chosen one as a
 * child. activate() is the last step of a press and calls the target's method.
 */
#include "engine/widgets/MenuItem.h"

#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"

namespace eng {

namespace {
// Given to the image children when they are added, one tag for each slot.
constexpr int kNormalTag = 0x4E01, kSelectedTag = 0x4E02, kDisabledTag = 0x4E03;

// Shared ending of the create methods. It takes over the new object: on success the autorelease
// pool gets it, on failure it is deleted and the caller receives null.
template <typename T>
T* finish(T* object, bool ok) {
    if (ok) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}
}  // namespace

// ---- MenuItem ---------------------------------------------------------------

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItem();
    return finish(item, item->initWithTarget(target, selector));
}

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
MenuItem::~MenuItem() = default;

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    target_ = target;
    selector_ = selector;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
}

void MenuItem::activate() {
    // A disabled item, or one without a target or selector, ignores the press without any error.
    if (!enabled_ || !target_ || !selector_) return;
    // The call-back may remove the menu (and this item) from the stage.
    RefPtr<MenuItem> keepAlive(this);
    (target_->*selector_)(this);
}

// The result is in the parent's coordinates, which is why Menu converts the touch point to its own
// space before testing it. An item of 80 by 40 at (100, 50) with a centred anchor gives a
// rectangle starting at (60, 30).
Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    return Rect(getPosition().x - size.width * anchor.x, getPosition().y - size.height * anchor.y, size.width,
                size.height);
}

// ---- MenuItemSprite -----------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    auto* item = new MenuItemSprite();
    return finish(item, item->initWithNormalSprite(normal, selected, disabled, target, selector));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    if (!MenuItem::initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to the member pointer, so one routine serves the three images. Passing
// null empties the slot. Setting the image already there must return early, as it would otherwise
// be added a second time and then removed.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        // With anchor and position at zero the image's lower left corner meets the item's, so
        // images of different sizes line up at that corner and not at the centre.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image;
    // The new image may belong to a state that is not current, so visibility has to be worked out
    // again.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // Only the normal image sets the item's size, and with it the touch area. Clearing that image
    // leaves the last size in place.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image, kSelectedTag); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledTag); }

void MenuItemSprite::updateImagesVisibility() {
    bool enabled = isEnabled();
    bool pressed = isSelected();
    // The normal image stands in for a missing one: a disabled item without a disabled picture
    // shows it, and so does a pressed item without a selected picture. A disabled item does not
    // show the selected picture, even if it is pressed.
    Node* shown = normal_;
    if (!enabled && disabled_) shown = disabled_;
    else if (enabled && pressed && selected_) shown = selected_;
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImagesVisibility() reads the state back through
    // isSelected().
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    // Passed to hidden images too, so the tint does not change when the state switches pictures.
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setColor(color);
}

void MenuItemSprite::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setOpacity(opacity);
}

// ---- MenuItemImage ------------------------------------------------------------

MenuItemImage* MenuItemImage::create() {
    auto* item = new MenuItemImage();
    return finish(item, item->init());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normal, selected, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItemImage();
    return finish(item, item->initWithNormalImage(normal, selected, disabled, target, selector));
}

// Succeeds with no pictures at all; the setters can fill the slots later.
bool MenuItemImage::init() { return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    Node* normalSprite = normal.empty() ? nullptr : Sprite::create(normal);
    // The normal picture is required and its absence fails the whole item. An empty name for one
    // of the others just leaves that slot empty.
    if (!normalSprite) return false;
    Node* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
}

void MenuItemImage::setNormalSpriteFrameName(const std::string& frame) {
    // If no sprite comes back, the present picture stays.
    if (Sprite* s = Sprite::createWithSpriteFrameName(frame)) setNormalImage(s);
}
void MenuItemImage::setSelectedSpriteFrameName(const std::string& frame) {
    if (Sprite* s = Sprite::createWithSpriteFrameName(frame)) setSelectedImage(s);
}
void MenuItemImage::setDisabledSpriteFrameName(const std::string& frame) {
    if (Sprite* s = Sprite::createWithSpriteFrameName(frame)) setDisabledImage(s);
}

// ---- MenuItemToggle -----------------------------------------------------------

MenuItemToggle* MenuItemToggle::create(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items) {
    auto* item = new MenuItemToggle();
    return finish(item, item->initWithTarget(target, selector, items));
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return create(nullptr, nullptr, std::vector<MenuItem*>{item});
}

bool MenuItemToggle::initWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithTarget(target, selector)) return false;
    for (MenuItem* item : items)
        if (item) addSubItem(item);
    // An index that matches no item makes the next call treat item 0 as a change, and makes
    // selectedItem() return null so that nothing is removed first. With no items the index keeps
    // this value.
    index_ = UINT32_MAX;
    setSelectedIndex(0);
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    // Balances the retain in addSubItem().
    for (MenuItem* item : items_) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    // Sub-items that are not showing have no parent to hold them, so the toggle needs a reference
    // of its own to each one.
    item->retain();
    items_.push_back(item);
}

MenuItem* MenuItemToggle::selectedItem() const { return index_ < items_.size() ? items_[index_] : nullptr; }

void MenuItemToggle::setSelectedIndex(unsigned index) {
    // An index out of range is ignored, and choosing the current item again does not remove and
    // re-add it.
    if (index >= items_.size() || index == index_) {
        if (index < items_.size()) index_ = index;
        return;
    }
    // Removed without cleanup, since the item may be shown again; the reference in items_ keeps it
    // alive meanwhile.
    if (MenuItem* current = selectedItem()) removeChild(current, false);
    index_ = index;
    MenuItem* item = items_[index_];
    addChild(item, 0);
    const Size& size = item->getContentSize();
    setContentSize(size);
    // The toggle has just taken the item's size, so half of it is the middle: an item of 80 by 40
    // goes to (40, 20), which suits the centred anchor that items start with.
    item->setPosition(Vec2(size.width / 2, size.height / 2));
}

void MenuItemToggle::activate() {
    // Steps on before the call-back, so the handler sees the new choice. With three items, index 2
    // goes to 3 % 3 = 0. Menu calls unselected() before activate(), so the pressed sub-item is
    // released before it is swapped out.
    if (isEnabled() && !items_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Applied to the hidden sub-items as well, so the one shown next already has the right state.
    // Colour and opacity below are passed on in the same way.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

void MenuItemToggle::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (MenuItem* item : items_) item->setColor(color);
}

void MenuItemToggle::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (MenuItem* item : items_) item->setOpacity(opacity);
}

}  // namespace eng
