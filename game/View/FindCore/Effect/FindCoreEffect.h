#pragma once
// The effects layer over the board: plays what the special pictures and the
// besom do, keeps each kind of effect in a list so that the oldest is removed
// when an animation of that kind ends, slows the board's drag under glue and
// tells the tool bar whether a bad effect is on the board.
//
// It moves with the board, so its coordinates are board coordinates: an x
// of `offset` (minus the board's x) is the left edge of the window.

#include <vector>

#include "engine/core/Node.h"

#include "View/FindCore/Effect/EffectsHost.h"

class CloundLayer;

class FindCoreEffect : public eng::Node {
public:
    // The white-hot flash of the atom's blast in its scene file.
    static constexpr int ATOM_FLASH_TAG = 7301;

    static FindCoreEffect* create();
    FindCoreEffect();
    ~FindCoreEffect() override;
    bool init() override;

    // The screen the layer plays over (not owned); null: no drag to slow,
    // no screen crack to see.
    void setHost(EffectsHost* screen) { host = screen; }

    void addFire(float offset);
    void addU235(float offset);
    void addGlue(const eng::Vec2& point);
    void addCloud(float offset);
    void addHuanggua(const eng::Vec2& point);
    void addJiecao(const eng::Vec2& point);
    void addDiaosEffect(const eng::Vec2& point, float rotation);

    // The besom: a sweep, then glue, clouds and cucumbers go.
    void clearBadEffect(float offset);
    void clearAllGlueEffect();
    void clearAllCloud();
    void clearAllHuangGua();
    // Glue, clouds, cucumbers or a cracked screen: the besom may be used.
    bool isHaveBadEffect() const;

    // Ends of the animations: each removes the oldest effect of its kind.
    void fireEffectOver();
    void u235EffectOver();
    void glueEffectOver();
    void cloudOver();
    void huangguaOver();
    void jiecaoOver();
    void diaosEffectOver();
    void besomOver();
    // Asks the round for the besom guide.
    void jihuodaoju();

    const std::vector<eng::Node*>& getGlueEffects() const { return glueEffects; }
    const std::vector<eng::Node*>& getFireEffects() const { return fireEffects; }
    const std::vector<eng::Node*>& getAtomEffects() const { return atomEffects; }
    const std::vector<eng::Node*>& getCucumberEffects() const { return cucumberEffects; }
    const std::vector<CloundLayer*>& getClouds() const { return clouds; }
    const std::vector<eng::Node*>& getJiecaoEffects() const { return jiecaoEffects; }
    const std::vector<eng::Node*>& getSmokeEffects() const { return smokeEffects; }
    const std::vector<eng::Node*>& getBesomEffects() const { return besomEffects; }

private:
    void setDragFactor(float factor) const;
    void addEffect(eng::Node* effect, std::vector<eng::Node*>& list);
    template <typename T>
    void removeOldest(std::vector<T*>& list);
    template <typename T>
    void removeAll(std::vector<T*>& list);
    void askForBesomGuide();

    std::vector<eng::Node*> glueEffects;
    std::vector<eng::Node*> fireEffects;
    std::vector<eng::Node*> atomEffects;
    std::vector<eng::Node*> cucumberEffects;
    std::vector<CloundLayer*> clouds;
    std::vector<eng::Node*> jiecaoEffects;
    std::vector<eng::Node*> smokeEffects;
    std::vector<eng::Node*> besomEffects;
    EffectsHost* host = nullptr;
    float scaleX = 1;
    float scaleY = 1;
};
