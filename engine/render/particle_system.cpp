/*
 * Spawns particles in a cone, moves and ages them, and removes them when their lifetime runs out.
 * onCreate seeds the random source and sets the playing state; after that onUpdate passes each
 * frame's time to simulate, which adds new particles through emit and spawn. Stopping ends only
 * the timed emission: live particles go on ageing, and emit still works.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace engine {

float Particle::age01() const {
    // A starting lifetime of zero or less counts as fully aged, which also avoids dividing by
    // zero. With 2 of 5 seconds left, the age is 1 - 0.4 = 0.6.
    if (startLifetime <= 0.0f) return 1.0f;
    return clamp01(1.0f - remainingLifetime / startLifetime);
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& type) {
    type.field("emissionRate", &ParticleSystem::emissionRate)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("gravity", &ParticleSystem::gravity)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("colorOverLife", &ParticleSystem::colorOverLife)
        .field("endTint", &ParticleSystem::endTint)
        .operation("Emit", &ParticleSystem::emit)
        .operation("Play", &ParticleSystem::play)
        .operation("Stop", &ParticleSystem::stop)
        .operation("Clear", &ParticleSystem::clear);
}

namespace {
// Each emitter its own sequence, the same on every run of the same scene.
std::uint64_t nextEmitterSeed() {
    static std::uint64_t emitters = 0;
    return 0x9E3779B97F4A7C15ull + ++emitters;
}
}  // namespace

void ParticleSystem::onCreate() {
    playing_ = playOnAwake;
    random_.reseed(nextEmitterSeed());
}

void ParticleSystem::onUpdate() { simulate(world().clock().deltaTime()); }

Particle ParticleSystem::spawn() {
    Random& random = random_;
    // A direction inside the cone around forward: tilt by up to coneAngle, then spin about forward.
    const float tilt = random.range(0.0f, clamp(coneAngle, 0.0f, 180.0f));
    const float spin = random.range(0.0f, 360.0f);
    // Reads right to left: forward is tilted about the right axis, then spun about forward, which
    // keeps the tilt angle.
    const Vec3 local = Quat::angleAxis(spin, Vec3::forward) * (Quat::angleAxis(tilt, Vec3::right) * Vec3::forward);
    Particle p;
    p.velocity = (worldSpace ? transform().rotation() * local : local) * startSpeed;
    p.position = worldSpace ? transform().position() : Vec3::zero;
    p.color = startColor;
    p.size = startSize;
    p.startLifetime = p.remainingLifetime = startLifetime;
    return p;
}

void ParticleSystem::emit(int count) {
    // Room could be negative without the max, since setParticles does not apply the cap. With 995
    // of 1000 live, emit(10) adds 5 and drops the rest.
    const int room = std::max(0, maxParticles - particleCount());
    for (int i = 0; i < std::min(count, room); ++i) particles_.push_back(spawn());
}

int ParticleSystem::getParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::setParticles(std::span<const Particle> in, int count) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const std::size_t n = std::min(in.size(), static_cast<std::size_t>(std::max(count, 0)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

Color ParticleSystem::colorOf(const Particle& particle) const {
    // With colorOverLife on and the default endTint (white, alpha 0), a particle at age 0.6 keeps
    // 0.4 of its alpha.
    return colorOverLife ? particle.color * lerp(Color::white, endTint, particle.age01()) : particle.color;
}

void ParticleSystem::simulate(float seconds) {
    const Vec3 fall = Vec3::down * (9.81f * gravity * seconds);
    for (Particle& p : particles_) {
        p.remainingLifetime -= seconds;
        // Velocity changes before position, so this step's gravity already counts in this step's
        // movement.
        p.velocity += fall;
        p.position += p.velocity * seconds;
    }
    // Removing in place keeps the emission order.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    // Spent particles are gone by now, so their room under maxParticles is free for new ones.
    if (!playing_ || emissionRate <= 0.0f || seconds <= 0.0f) return;
    // Carries fractions of a particle over to later updates: 10 a second for 0.25 seconds gives
    // 2.5, so 2 are due and 0.5 stays.
    emitDebt_ += emissionRate * seconds;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    emit(due);
}

}  // namespace engine
