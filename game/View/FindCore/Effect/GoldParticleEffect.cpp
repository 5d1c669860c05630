/*
 * Sets up an additive particle emitter in code instead of loading a particle file. create()
 * returns it autoreleased, or null when the base class cannot set up its particles.
 */
#include "View/FindCore/Effect/GoldParticleEffect.h"

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"

GoldParticleEffect* GoldParticleEffect::create() {
    auto* effect = new GoldParticleEffect();
    if (!effect->initWithTotalParticles(PARTICLE_COUNT)) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool GoldParticleEffect::initWithTotalParticles(unsigned count) {
    if (!eng::ParticleSystemQuad::initWithTotalParticles(count)) return false;
    setBlendAdditive(true);
    // The emitter does not stop by itself; whoever adds it must also take it away.
    setDuration(kDurationInfinity);
    setGravity(eng::Vec2(0, 0));
    setSpeed(60);
    setSpeedVar(5);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setAngle(90);
    setAngleVar(360);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setPosVar(eng::Vec2(10, 10));
    setLife(0.13f);
    setLifeVar(0.05f);
    setStartSize(10);
    setStartSizeVar(10);
    setEndSize(kStartSizeEqualToEndSize);
    setStartColor(eng::Color4F{0.7f, 0.7f, 0.7f, 1.0f});
    setStartColorVar(eng::Color4F{0, 0, 0, 0});
    setEndColor(eng::Color4F{0, 0, 0, 1.0f});
    setEndColorVar(eng::Color4F{0, 0, 0, 0});
    // Set after the life, because the rate is worked out from it: 200 particles / 0.13 s is about
    // 1538 a second, so new particles replace the dying ones and the pool stays nearly full.
    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    // Without its picture the trail still flies, as plain squares.
    if (eng::Texture2D* stars = eng::TextureCache::getInstance().addImage("sbResources/goldCoins/sbParticleStars_1.png")) {
        setTexture(stars);
    }
    return true;
}
