#pragma once
// The sparkle trail behind a gold coin flying to the tool bar.

#include "engine/widgets/ParticleSystem.h"

class GoldParticleEffect : public eng::ParticleSystemQuad {
public:
    static constexpr unsigned PARTICLE_COUNT = 200;
    static GoldParticleEffect* create();
    bool initWithTotalParticles(unsigned count) override;
};
