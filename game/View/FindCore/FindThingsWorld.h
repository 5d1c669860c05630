#pragma once
// The board of a round: one view per picture of the model, the edge labels
// that show when the board is pulled past its ends, and in security rounds
// the conveyor belt carrying the bags past, with the miss of a contraband
// picture that leaves the screen unfound.

#include <vector>

#include "engine/base/Array.h"
#include "engine/core/Layer.h"
#include "services/events/ComEventDispacher.h"

class FindThingsNode;
class FindThingsSecurityWorld;
class NormalFind;

namespace eng {
class Sprite;
}

// Belt points per tick per unit of the level's move speed.
extern float g_speedBase;
// The security round has ended: the belt moves no more.
extern bool g_bool;

class FindThingsWorld : public eng::Layer {
public:
    static FindThingsWorld* create(NormalFind* round, bool guideMode);
    FindThingsWorld(NormalFind* round, bool guideMode);
    ~FindThingsWorld() override;
    bool init() override;

    eng::Array* getThingsArr() const { return pictures; }
    // The view of the picture with this id (on the shown layers), or null.
    FindThingsNode* viewForId(int id) const;

    void pause();
    void resume();
    void gameOver();

    float getLeftLimit() const { return leftLimit; }
    float getFullWidth() const { return fullWidth; }
    // How wide the pictures reach: a picture stands 20 points right of its
    // cells, so the last column runs that far past the board's width.
    float getPicturesWidth() const;
    // A dragged board stands this much higher than its pictures' places say:
    // there is room under the top bar, and the bottom row comes out from
    // behind the tool bar's buttons. Belt boards stay where they are.
    static constexpr float BOARD_LIFT = 15;
    const std::vector<FindThingsSecurityWorld*>& getBags() const { return bags; }
    bool isBeltMoving() const;

    // One tick of the belt (scheduled every 1/60 s once it runs).
    void securityMove(float dt);
    void startBelt(float dt);

    static eng::Array* mergeCCarray(eng::Array* a, eng::Array* b);

private:
    void initNormalFind();
    void initSecurityFind();
    void makeNextPage();
    void checkMisses();

    NormalFind* round;
    bool guideMode;
    float leftLimit = 0;
    float fullWidth = 0;
    eng::Array* pictures = nullptr;  // retained
    std::vector<FindThingsSecurityWorld*> bags;  // children
    eng::Size screenSize;
    int page = 0;
    std::vector<eng::Sprite*> belts;  // children
    float beltWidth = 0;
    EventSubscription subscription;  // last: removed before the other members go
};
