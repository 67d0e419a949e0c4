/*
 * Emits particles from a placed emitter, steps the world at 60 Hz and checks their motion, ageing,
 * number, order and colour. The fixture silences the system first, so particles come only from
 * emit, or from play in the emission test. Steps go through the world, so the system updates as
 * part of it and not by a direct call.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/scene_object.h"
#include "render_fixture.h"

namespace engine {
namespace {

class Particles : public ::testing::Test {
protected:
    // The members are already built when this body runs. Automatic play is turned off and the
    // system stopped before any step, so each test starts without emission.
    Particles() {
        emitter.transform().setPosition({1, 2, 3});
        system.playOnAwake = false;
        system.stop();
    }
    void stepSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of steps: 0.25 s gives 15, 0.3 s gives 18
        // and 1/60 s gives one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) rw.world.step(1.0 / 60.0);
    }
    test::RenderWorld rw;
    // Members are initialised in the order declared, so the world must come before the emitter and
    // the emitter before the system.
    SceneObject& emitter = rw.world.createObject("Emitter");
    ParticleSystem& system = emitter.addComponent<ParticleSystem>();
};

TEST_F(Particles, EmittedParticlesMoveAndDieAfterTheirLifetime) {
    system.startLifetime = 0.5f;
    system.startSpeed = 2.0f;
    system.coneAngle = 0.0f;  // straight along forward
    system.emit(5);
    ASSERT_EQ(system.particleCount(), 5);
    EXPECT_TRUE(system.isAlive());
    stepSeconds(0.25);
    for (const Particle& p : system.particles()) {
        // Speed 2 for 0.25 s carries a particle 0.5 along z, from 3 to 3.5, at half its lifetime.
        EXPECT_TRUE(approximately(p.position, Vec3{1, 2, 3.5f}, 1e-3f));
        EXPECT_NEAR(p.age01(), 0.5f, 1e-3f);
    }
    // That makes 33 steps, or 0.55 s, just past the lifetime of 0.5 s.
    stepSeconds(0.3);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isAlive());
}

TEST_F(Particles, EmissionRateAndCap) {
    system.emissionRate = 30.0f;
    system.startLifetime = 10.0f;
    system.play();
    stepSeconds(2.0);
    // 30 a second for 2 s makes 60, give or take one for rounding. The 10 s lifetime outlasts the
    // test, so none die meanwhile.
    EXPECT_NEAR(system.particleCount(), 60, 1);
    system.stop();
    stepSeconds(1.0);
    EXPECT_NEAR(system.particleCount(), 60, 1);  // stopping emission keeps the live ones
    system.maxParticles = 62;
    system.emit(10);
    EXPECT_EQ(system.particleCount(), 62);
}

TEST_F(Particles, NewestAreAtTheEndAndTheBufferRoundTrips) {
    system.startLifetime = 4.0f;
    system.startSpeed = 0.0f;
    system.emit(3);
    stepSeconds(1.0);
    // The first three now have 3 s left and these have 4 s, so remaining lifetime tells old from
    // new.
    system.emit(2);
    ASSERT_EQ(system.particleCount(), 5);
    std::array<Particle, 256> buffer;
    const int n = system.getParticles(buffer);
    ASSERT_EQ(n, 5);
    EXPECT_LT(buffer[0].remainingLifetime, buffer[4].remainingLifetime);
    EXPECT_FLOAT_EQ(buffer[4].remainingLifetime, 4.0f);

    // Change the newest two, write back: the change sticks and the order holds.
    buffer[3].velocity = {0, 10, 0};
    buffer[4].velocity = {0, 10, 0};
    // The buffer is larger than the live set, so n says how many entries count.
    system.setParticles(buffer, n);
    stepSeconds(0.5);
    // 10 units a second for 0.5 s opens a gap of 5. Measuring against an old particle cancels any
    // motion they share.
    EXPECT_NEAR(system.particles()[4].position.y - system.particles()[0].position.y, 5.0f, 0.2f);

    // A short buffer keeps only what it holds; dead written-back particles go at the next update.
    std::array<Particle, 1> one;
    ASSERT_EQ(system.getParticles(one), 1);
    one[0].remainingLifetime = 0.0f;
    system.setParticles(one, 1);
    EXPECT_EQ(system.particleCount(), 1);
    stepSeconds(1.0 / 60.0);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(Particles, ColourOverLifeAndLocalSpace) {
    system.startColor = {1, 0.5f, 0, 1};
    system.colorOverLife = true;
    system.endTint = {1, 1, 1, 0};
    system.startLifetime = 1.0f;
    system.worldSpace = false;
    system.coneAngle = 0.0f;
    system.startSpeed = 1.0f;
    system.emit(1);
    stepSeconds(0.5);
    const Particle& p = system.particles().front();
    // Halfway through life the tint's alpha has gone from 1 to 0.5, while its white leaves the
    // other channels alone.
    EXPECT_TRUE(approximately(system.colorOf(p), Color{1, 0.5f, 0, 0.5f}, 1e-2f));
    // Local particles move with the emitter: they are kept relative to it.
    EXPECT_TRUE(approximately(p.position, Vec3{0, 0, 0.5f}, 1e-3f));
}

TEST_F(Particles, ConeSpreadStaysInsideTheCone) {
    system.coneAngle = 30.0f;
    system.startSpeed = 1.0f;
    emitter.transform().setEulerAngles({0, 90, 0});  // forward is +X
    system.emit(200);
    // No step has run, so these are the velocities at birth; the extra 0.01 degree allows for
    // rounding.
    for (const Particle& p : system.particles()) EXPECT_LE(angle(p.velocity, Vec3::right), 30.01f);
}

}  // namespace
}  // namespace engine
