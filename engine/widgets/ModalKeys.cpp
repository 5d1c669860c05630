/*
 * Registers itself with the director's key focus and answers its keys through two optional
 * callbacks.
 */
#include "engine/widgets/ModalKeys.h"

#include "engine/core/Director.h"

namespace eng {

// Leaves the key focus even when leave() was not called, before this object is gone.
ModalKeys::~ModalKeys() { Director::getInstance()->getKeyFocus()->remove(this); }

void ModalKeys::enter() { Director::getInstance()->getKeyFocus()->push(this); }

void ModalKeys::leave() { Director::getInstance()->getKeyFocus()->remove(this); }

bool ModalKeys::focusKey(NavigationKey key) {
    if (key == NavigationKey::Enter && onEnter_) onEnter_();
    return true;
}

bool ModalKeys::cancelKey() {
    if (!onEscape_) return false;
    onEscape_();
    return true;
}

}  // namespace eng
