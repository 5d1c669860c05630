/*
 * Simulates particles and draws them as coloured squares. Each update() first emits new ones
 * through emitOne() at the emission rate, then ages and moves the live ones and drops the dead;
 * draw() shows what is left. Birth values are a setting plus its variance times a random number
 * from -1 up to 1, all drawn from one generator state, so the order of the draws is part of the
 * result for a given seed. initWithTotalParticles() has to come first: total_ starts at 0, and no
 * particle is born while the list is at that cap.
 */
#include "engine/widgets/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/widgets/QuadDraw.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Clamps first because colours are stepped frame by frame and can run past 0..1, which would not
// fit a byte. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t toByte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

ParticleSystem::ParticleSystem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::initWithTotalParticles(unsigned count) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    total_ = std::max(1u, count);
    particles_.clear();
    // Room for the full cap is taken once, so push_back() in emitOne() does not reallocate during
    // play.
    particles_.reserve(total_);
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    blend_ = BlendFunc::ADDITIVE;
    positionType_ = PositionType::Free;
    return true;
}

// Updates run from here until onExit(), so particles keep their state but stand still while the
// node is out of the scene.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    blend_ = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// The generator is not reseeded, so a second run differs from the first unless setRandomSeed() is
// called again.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// The state must not be zero, since shifts and xors would keep it zero for good; setRandomSeed()
// turns 0 into 1 for this reason.
float ParticleSystem::random01() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and strictly
    // below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vec2 ParticleSystem::emitterWorldPosition() const {
    // The system's own origin: where its anchor point sits.
    return convertToWorldSpace(getAnchorPointInPoints());
}

void ParticleSystem::emitOne() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    Vec2 spread(posVar_.x * randomMinus1To1(), posVar_.y * randomMinus1To1());
    auto clamp01 = [](float f) { return std::clamp(f, 0.0f, 1.0f); };
    Color4F start{clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                  clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                  clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                  clamp01(startColor_.a + startColorVar_.a * randomMinus1To1())};
    Color4F end{clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                clamp01(endColor_.a + endColorVar_.a * randomMinus1To1())};
    p.color = start;
    // The floor keeps the rates below finite when the life is 0. Such a particle is dropped later
    // in the same update() that emitted it.
    float life = std::max(p.timeToLive, 1e-4f);
    // Change per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    // The sentinel keeps the size constant, and endSizeVar_ is then ignored.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    p.pos = spread;
    // The birth point is frozen here so that later moves of the emitter can be told apart from it.
    // Grouped needs none, as its particles follow the node.
    if (positionType_ == PositionType::Free) p.origin = emitterWorldPosition();
    else if (positionType_ == PositionType::Relative) p.origin = getPosition();

    float a = (angle_ + angleVar_ * randomMinus1To1()) * kDegToRad;
    float speed = speed_ + speedVar_ * randomMinus1To1();
    // Despite its name this is a velocity, in units per second: angle 90 and speed 60 give about
    // (0, 60), straight up.
    p.direction = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        // Time is not added while the system is full, so a long spell at the cap does not build up
        // a burst for when places come free.
        if (particles_.size() < total_) emitCounter_ += dt;
        // The remainder carries over to the next frame. At 10 per second the interval is 0.1, so a
        // dt of 0.25 emits two particles and leaves about 0.05.
        while (particles_.size() < total_ && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && elapsed_ > duration_) stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap and i stays put, so the moved one is still stepped
            // in this pass. This changes the drawing order but avoids shifting the rest.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Radial acceleration pushes away from the birth point, tangential
        // acceleration turns about it.
        Vec2 radial;
        float len = p.pos.length();
        // A particle still at its birth point has no outward direction, and dividing by its length
        // would fail, so both accelerations are skipped for it.
        if (len > 1e-6f) radial = p.pos / len;
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        // Velocity is stepped before position, so the position already uses this frame's velocity.
        p.direction += accel * dt;
        p.pos += p.direction * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Kept last because removal may drop the last reference to this object; no member may be
    // touched after it.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

std::vector<Vec2> ParticleSystem::particleWorldPositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    Vec2 anchor = getAnchorPointInPoints();
    for (const Particle& p : particles_) {
        switch (positionType_) {
        case PositionType::Free: out.push_back(p.origin + p.pos); break;
        case PositionType::Relative: {
            // convertToWorldSpace() applies the node's present position, so the emitter's move
            // since birth is taken off first. Born at x 100 with the emitter now at 130, the
            // offset is -30 and the particle stays put.
            Vec2 local = anchor + p.pos + (p.origin - getPosition());
            out.push_back(convertToWorldSpace(local));
            break;
        }
        case PositionType::Grouped: out.push_back(convertToWorldSpace(anchor + p.pos)); break;
        }
    }
    return out;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (particles_.empty()) return;
    std::vector<Vec2> world = particleWorldPositions();
    // drawTextureRect() applies toWorld itself, so world positions are brought back to node space
    // first.
    AffineTransform worldToNode = toWorld.inverted();
    Rect pixels;
    if (texture_) pixels = Rect(0, 0, static_cast<float>(texture_->getPixelsWide()),
                                static_cast<float>(texture_->getPixelsHigh()));
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        Vec2 centre = worldToNode.apply(world[i]);
        float half = p.size / 2;
        Color4B color(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a));
        if (p.rotation == 0) {
            drawTextureRect(renderer, toWorld, texture_, pixels, Rect(centre.x - half, centre.y - half, p.size, p.size),
                            color, blend_);
            continue;
        }
        // Spin turns the square about its centre, clockwise like node rotation.
        float r = -p.rotation * kDegToRad;
        float c = std::cos(r), s = std::sin(r);
        // The translation is the particle's centre, so the square is laid out around (0, 0) and
        // turns about its middle.
        AffineTransform spin{c, s, -s, c, centre.x, centre.y};
        drawTextureRect(renderer, toWorld * spin, texture_, pixels, Rect(-half, -half, p.size, p.size), color, blend_);
    }
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned count) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithTotalParticles(count)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

}  // namespace eng
