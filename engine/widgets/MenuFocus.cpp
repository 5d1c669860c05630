/*
 * Lets the keyboard move among the buttons under a root node and press them. focusKey() and
 * cancelKey() receive the keys between enter() and leave(), and their result tells whether the key
 * was used or goes on. Each key gathers the buttons from the node tree again, filters them by
 * visibility and place on the screen, and sorts them. The remembered button is therefore only a
 * candidate that is checked against a fresh list before it is pressed. The frame is an ordinary
 * child of the root that looks up its button's place as it draws.
 */
#include "engine/widgets/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace eng {

namespace {

// Above everything a screen or dialog puts on itself.
constexpr int FRAME_Z = 1 << 28;
// Buttons whose centres are this close in height read as one row.
constexpr float ROW_TOLERANCE = 24;

// The bounding box is in the parent's space, so its four corners are taken to world space and
// enclosed in an upright rectangle. Under a parent turned by 45 degrees, a 10 by 10 box comes out
// about 14.1 by 14.1.
Rect worldBox(const Node* node) {
    const Rect box = node->getBoundingBox();
    const Node* parent = node->getParent();
    if (!parent) return box;
    Vec2 corners[] = {parent->convertToWorldSpace(Vec2(box.getMinX(), box.getMinY())),
                      parent->convertToWorldSpace(Vec2(box.getMaxX(), box.getMinY())),
                      parent->convertToWorldSpace(Vec2(box.getMinX(), box.getMaxY())),
                      parent->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()))};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The root's own visibility counts too, but nothing above the root is looked at.
bool shownUpTo(const Node* node, const Node* root) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == root) return true;
    }
    return false;  // no longer under the root
}

// An invisible node hides its whole subtree, and a disabled menu all its items. Within a menu only
// direct children are considered, and an item without a target is left out because pressing it
// would call nobody.
void collect(Node* node, std::vector<MenuItem*>& out, bool stopsOnly) {
    if (!node->isVisible()) return;
    if (auto* menu = dynamic_cast<Menu*>(node)) {
        if (!menu->isEnabled()) return;
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (item && item->isVisible() && item->isEnabled() && item->getTarget() &&
                (item->isKeyboardStop() || !stopsOnly))
                out.push_back(item);
        }
        return;
    }
    for (Node* child : node->getChildren()) collect(child, out, stopsOnly);
}

// A ring around the focused button, drawn over the root's other children.
// It reads the button's place every frame, so it follows a panel sliding
// in or a button breathing.
class FocusFrame : public Node {
public:
    static FocusFrame* create() {
        auto* f = new FocusFrame();
        f->init();
        f->autorelease();
        return f;
    }
    // The reference keeps a removed button alive, so draw() can still ask for its parent and stop
    // drawing once there is none.
    void follow(MenuItem* item) { item_.reset(item); }
    void draw(Renderer& renderer, const AffineTransform&) override {
        if (!item_ || !item_->getParent()) return;
        const Rect b = worldBox(item_.get());
        // The wide dark ring goes first and the narrow gold one over its inner half, which leaves
        // a dark edge from 3 to 6 units outside the button.
        ring(renderer, b, 6, Color4B(40, 20, 0, 200));
        ring(renderer, b, 3, Color4B(255, 214, 0, 255));
    }

private:
    static void ring(Renderer& r, const Rect& b, float width, Color4B colour) {
        const float x = b.getMinX() - width, y = b.getMinY() - width;
        const float w = b.size.width + 2 * width, h = b.size.height + 2 * width;
        // The box is already in world space, so the node's own transform must not be applied
        // again.
        const AffineTransform id = AffineTransform::identity();
        const BlendFunc blend{};
        // The horizontal bars include the corners and the side bars stop short of them, so no
        // corner is painted twice. Around a 100 by 40 button, width 6 gives bars 112 long and
        // sides 40 high.
        r.drawSolidRect(Rect(x, y, w, width), id, colour, blend);
        r.drawSolidRect(Rect(x, y + h - width, w, width), id, colour, blend);
        r.drawSolidRect(Rect(x, y + width, width, h - 2 * width), id, colour, blend);
        r.drawSolidRect(Rect(x + w - width, y + width, width, h - 2 * width), id, colour, blend);
    }
    RefPtr<MenuItem> item_;
};

}  // namespace

void pressMenuItem(MenuItem* item) {
    RefPtr<MenuItem> keep(item);  // its action may remove it
    item->selected();
    item->unselected();
    item->activate();
}

MenuFocus::MenuFocus(Node* root, Arrows arrows, Keys keys) : root_(root), arrows_(arrows), keys_(keys) {}

// Needed even if leave() was never called, or keys would go to a destroyed scope.
MenuFocus::~MenuFocus() { Director::getInstance()->getKeyFocus()->remove(this); }

void MenuFocus::setCancelItem(MenuItem* item) { cancelItem_.reset(item); }

void MenuFocus::enter() {
    entered_ = true;
    Director::getInstance()->getKeyFocus()->push(this);
}

// Forgets the focused button along with the frame, so the next enter() starts with nothing framed.
// The cancel button and both actions stay set.
void MenuFocus::leave() {
    entered_ = false;
    Director::getInstance()->getKeyFocus()->remove(this);
    focused_.reset();
    if (frame_) {
        frame_->removeFromParentAndCleanup(true);
        frame_.reset();
    }
}

std::vector<MenuItem*> MenuFocus::reachableItems() const { return pressableItems(true); }

std::vector<MenuItem*> MenuFocus::pressableItems(bool stopsOnly) const {
    std::vector<MenuItem*> items;
    collect(root_, items, stopsOnly);
    const Size win = Director::getInstance()->getWinSize();
    const Rect screen(0, 0, win.width, win.height);
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](MenuItem* item) {
                                   // Folded away (scale 0), hidden or off the screen.
                                   const Rect box = worldBox(item);
                                   // Boxes under one unit in either direction count as folded
                                   // away, which avoids comparing a scaled size with exactly 0.
                                   return !shownUpTo(item, root_) || box.size.width < 1 || box.size.height < 1 ||
                                          !box.intersectsRect(screen);
                               }),
                items.end());
    std::stable_sort(items.begin(), items.end(), [](MenuItem* a, MenuItem* b) {
        const Rect ra = worldBox(a), rb = worldBox(b);
        const float ya = ra.getMidY(), yb = rb.getMidY();
        if (std::fabs(ya - yb) > ROW_TOLERANCE) return ya > yb;
        return ra.getMidX() < rb.getMidX();
    });
    return items;
}

MenuItem* MenuFocus::focusedItem() const {
    MenuItem* item = focused_.get();
    // focused_ may still hold a button that was hidden or disabled since; such a button is
    // reported as null but not forgotten.
    return item && canPress(item) ? item : nullptr;
}

bool MenuFocus::canPress(MenuItem* item) const {
    // Asks for all buttons, not just keyboard stops, because a cancel button may be a plain tap
    // area.
    const std::vector<MenuItem*> items = pressableItems(false);
    return std::find(items.begin(), items.end(), item) != items.end();
}

void MenuFocus::moveFocus(int step) {
    const std::vector<MenuItem*> items = reachableItems();
    if (items.empty()) return;
    auto at = std::find(items.begin(), items.end(), focused_.get());
    std::size_t next = 0;
    if (at != items.end()) {
        const long n = static_cast<long>(items.size());
        // Adding n keeps the remainder from going negative: with 5 buttons, a step back from 0
        // gives (0 - 1 + 5) % 5 = 4. If the old button is no longer listed, a step forward starts
        // at the first and a step back at the last.
        next = static_cast<std::size_t>(((at - items.begin()) + step + n) % n);
    } else if (step < 0) {
        next = items.size() - 1;
    }
    focused_.reset(items[next]);
    showFrame();
}

void MenuFocus::showFrame() {
    // The root may have dropped its children, the frame among them, so a frame that has lost its
    // place is replaced by a new one.
    if (!frame_ || frame_->getParent() != root_) {
        frame_.reset(FocusFrame::create());
        root_->addChild(frame_.get(), FRAME_Z);
    }
    // The cast holds because frame_ is only ever filled from FocusFrame::create().
    static_cast<FocusFrame*>(frame_.get())->follow(focused_.get());
}

// True means the key stops here. Tab is used up even when there is no button to move to; keys
// without a use here stop only in a modal scope.
bool MenuFocus::focusKey(NavigationKey key) {
    const bool modal = keys_ == Keys::Modal;
    const bool arrowsMove = arrows_ == Arrows::MoveFocus;
    switch (key) {
        case NavigationKey::Tab: moveFocus(1); return true;
        case NavigationKey::BackTab: moveFocus(-1); return true;
        case NavigationKey::Right:
        case NavigationKey::Down:
            if (!arrowsMove) return modal;
            moveFocus(1);
            return true;
        case NavigationKey::Left:
        case NavigationKey::Up:
            if (!arrowsMove) return modal;
            moveFocus(-1);
            return true;
        case NavigationKey::Enter:
            if (MenuItem* item = focusedItem()) {
                // No member is read after the press, since the action may close the dialog and
                // destroy this scope with it.
                pressMenuItem(item);
            } else if (!(defaultAction_ && defaultAction_())) {
                moveFocus(1);  // the first Enter shows where the focus is
            }
            return true;
        case NavigationKey::PageUp:
        case NavigationKey::PageDown: return modal;
    }
    return modal;
}

bool MenuFocus::cancelKey() {
    // The button comes before the cancel action, which gets its turn when the button is unset or
    // cannot be pressed now.
    if (cancelItem_ && canPress(cancelItem_.get())) {
        pressMenuItem(cancelItem_.get());
        return true;
    }
    // No close or cancel button here: Escape is the back key.
    return cancelAction_ && cancelAction_();
}

}  // namespace eng
