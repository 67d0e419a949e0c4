#pragma once
// A particle emitter, simulated in game time and drawn as camera-facing billboards.
// Live particles keep the order they were emitted in: the newest are at the end.
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

struct Particle {
    Vec3 position;  // world space, or the emitter's space when it simulates locally
    Vec3 velocity;
    Color color = Color::white;  // its own colour; colour over life tints it
    float size = 1.0f;
    float remainingLifetime = 1.0f;  // it dies when this reaches 0
    float startLifetime = 1.0f;
    // 0 at birth, 1 at death.
    float age01() const;
};

class ParticleSystem : public Component {
public:
    float emissionRate = 10.0f;  // particles a second while playing
    float startSpeed = 5.0f;
    float startLifetime = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white;
    float coneAngle = 25.0f;     // spread around the forward axis, degrees (180: every way)
    float gravity = 0.0f;        // multiples of 9.81 downwards
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool worldSpace = true;      // false: particles move with the emitter
    bool colorOverLife = false;  // tint from white at birth to endTint at death
    Color endTint{1.0f, 1.0f, 1.0f, 0.0f};

    static void describe(TypeBuilder<ParticleSystem>& type);

    void onCreate() override;
    void onUpdate() override;

    // Emits n particles now, whether playing or not; the count is capped by maxParticles.
    void emit(int count);
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // Playing, or still with live particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Copies the oldest live particles into `out`; returns how many it wrote.
    int getParticles(std::span<Particle> out) const;
    // The live particles become the first `count` of `in`. Ones with no lifetime left die at the next update.
    void setParticles(std::span<const Particle> in, int count);
    // The colour a particle is drawn with now.
    Color colorOf(const Particle& particle) const;
    // Advances the simulation; onUpdate calls it with the frame time.
    void simulate(float seconds);

private:
    Particle spawn();
    std::vector<Particle> particles_;
    // Its own source: effects come and go with what the player does, and must not shift the
    // world's seeded stream that the simulation draws from.
    Random random_;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
};

}  // namespace engine
