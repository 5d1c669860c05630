#pragma once
// A layer of buttons. It takes touches at priority -128, swallowing the ones
// it claims. It claims a touch that lands on an enabled, visible item, and
// refuses while it is disabled, while it or any ancestor is invisible, or
// while it already follows a touch. Moving re-selects the item under the
// finger; ending unselects and activates; cancelling only unselects.
//
// The touch handlers are public: dialogs that take every touch themselves
// pass them on to their menu by hand.

#include <vector>

#include "engine/core/Layer.h"

namespace eng {

class MenuItem;

class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    // Items in order; a trailing nullptr (as older call sites write) is ignored.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void registerWithTouchDispatcher() override;
    void setHandlerPriority(int priority);

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isTracking() const { return tracking_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;
    // Turning touches off drops the touch being followed: its end would
    // never arrive and the menu would refuse every touch after it.
    void setTouchEnabled(bool enabled) override;

    // The enabled, visible item under a point in world space, or null.
    MenuItem* itemForLocation(Vec2 worldPoint) const;

private:
    void forgetTouch();

    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr;  // a child, so not retained
};

}  // namespace eng
