#pragma once
// What the effects layer needs of the screen it plays over (the round or
// the battle), so that it never has to know which screen that is.

class EffectsHost {
public:
    virtual ~EffectsHost() = default;
    // Glue slows the board's drag: board movement per point of finger movement.
    virtual void setBoardDragFactor(float factor) = 0;
    // An open screen crack counts as a bad effect: the besom may sweep it.
    virtual bool hasScreenCrack() const = 0;
};
