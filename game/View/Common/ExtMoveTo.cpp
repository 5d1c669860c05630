/*
 * Extends the engine's timed move with a member-function call on a listener after each step.
 */
#include "View/Common/ExtMoveTo.h"

ExtMoveTo* ExtMoveTo::create(float duration, const eng::Vec2& position, eng::Ref* listener,
                             eng::SEL_CallFuncN callback) {
    auto* action = new ExtMoveTo();
    if (!action->initWithDuration(duration, position, listener, callback)) {
        delete action;
        return nullptr;
    }
    // Reached only after a successful init; a failed one has already deleted the action.
    action->autorelease();
    return action;
}

bool ExtMoveTo::initWithDuration(float duration, const eng::Vec2& position, eng::Ref* listener_,
                                 eng::SEL_CallFuncN callback_) {
    if (!eng::MoveTo::initWithDuration(duration, position)) return false;
    listener = listener_;
    callback = callback_;
    return true;
}

ExtMoveTo::~ExtMoveTo() = default;

void ExtMoveTo::update(float t) {
    eng::MoveTo::update(t);
    // The base step comes first, so the listener sees the node at its new position.
    if (listener && callback) (listener->*callback)(getTarget());
}
