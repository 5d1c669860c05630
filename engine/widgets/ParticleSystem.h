#pragma once
// A quad particle system in gravity mode: particles are born at the
// emitter (spread by the position variance), fly off at an angle and speed,
// are pulled by gravity and by radial and tangential acceleration, and
// change size, spin and colour over their life. Each is drawn as a square
// of the texture (or a plain square without one), additive by default.
//
// Position types: Free particles stay where they were born in the world
// when the emitter moves (a trail); Relative particles follow the emitter's
// parent but not the emitter's own moves; Grouped particles move with the
// system.

#include <cstdint>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Texture2D;

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;

    enum class PositionType { Free, Relative, Grouped };
    // Only gravity mode is built: particles fly off and are pulled by gravity.
    enum class EmitterMode { Gravity };

    struct Particle {
        Vec2 pos;     // offset from the birth point
        Vec2 origin;  // birth point: world (Free), parent space (Relative), unused (Grouped)
        Vec2 direction;
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    ParticleSystem();
    ~ParticleSystem() override;
    virtual bool initWithTotalParticles(unsigned count);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Starts again from nothing.
    void resetSystem();
    bool isActive() const { return active_; }
    unsigned getParticleCount() const { return static_cast<unsigned>(particles_.size()); }
    unsigned getTotalParticles() const { return total_; }
    // Remove the system from its parent once it is stopped and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

    // Where each live particle is, in world space.
    std::vector<Vec2> particleWorldPositions() const;
    const std::vector<Particle>& particles() const { return particles_; }
    // Fixes the random sequence (tests, replays).
    void setRandomSeed(std::uint32_t seed) { rng_ = seed ? seed : 1; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // ---- settings ---------------------------------------------------------
    void setEmitterMode(EmitterMode) {}
    EmitterMode getEmitterMode() const { return EmitterMode::Gravity; }
    void setDuration(float d) { duration_ = d; }
    float getDuration() const { return duration_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getGravity() const { return gravity_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& getPosVar() const { return posVar_; }
    void setLife(float v) { life_ = v; }
    float getLife() const { return life_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    void setStartSize(float v) { startSize_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    void setEndSize(float v) { endSize_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    void setStartSpin(float v) { startSpin_ = v; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    void setEndSpin(float v) { endSpin_ = v; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return blend_ == BlendFunc::ADDITIVE; }

private:
    void emitOne();
    float random01();
    float randomMinus1To1() { return random01() * 2 - 1; }
    Vec2 emitterWorldPosition() const;

    std::vector<Particle> particles_;
    unsigned total_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::uint32_t rng_ = 0x9E3779B9u;

    float duration_ = kDurationInfinity;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float angle_ = 90, angleVar_ = 0;
    Vec2 posVar_;
    float life_ = 1, lifeVar_ = 0;
    float startSize_ = 10, startSizeVar_ = 0, endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
    Color4F endColor_{1, 1, 1, 0}, endColorVar_{0, 0, 0, 0};
    float emissionRate_ = 0;
    PositionType positionType_ = PositionType::Free;
    Texture2D* texture_ = nullptr;  // retained
    BlendFunc blend_ = BlendFunc::ADDITIVE;
};

// The drawn form used by the game: each particle one textured quad.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* createWithTotalParticles(unsigned count);
};

}  // namespace eng
