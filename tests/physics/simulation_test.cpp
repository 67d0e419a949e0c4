// Bodies under gravity, forces, explosions, layers, kinematic motion and materials.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/physics_material.h"
#include "tests/physics/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Checks the physics engine through its public components, by what a body does after some steps
// and not by solver internals. Apart from the table of material combining, a test builds its own
// PhysicsFixture, so no bodies, layer settings or ignored pairs carry over. The usual path is to
// make colliders with box or sphere, give some of them a Rigidbody through body, step the world
// and read the transforms back. Settings are changed between steps, and the next steps have to
// pick them up. Tolerances leave room for contact slop and integration error, and many thresholds
// come from hand-worked falls at 0.02 s a step.
TEST(Simulation, BodiesFallOntoAStaticBoxAndComeToRest) {
    PhysicsFixture f;
    f.box("Pedestal", {0, 1, 0}, {10, 2, 10});  // top at y = 2
    auto& ball = f.sphere("Ball", {0, 5, 0}, 0.5f);
    auto& ballBody = f.body(ball);
    // A 0.6 m cube lying flat on the pedestal has its centre at 2 + 0.3 = 2.3. It starts turned
    // about all three axes, so it lands on a corner or an edge and has to tumble before it can
    // rest there.
    auto& crate = f.box("Crate", {3, 6, 1}, {0.6f, 0.6f, 0.6f});
    crate.object().transform().setRotation(Quat::euler(30, 10, 20));
    auto& crateBody = f.body(crate);
    f.world.run(6.0);
    EXPECT_NEAR(ball.object().transform().position().y, 2.5f, 0.02f);
    EXPECT_LT(ballBody.velocity().magnitude(), 0.05f);
    // The tumbling crate settles flat on a face.
    EXPECT_NEAR(crate.object().transform().position().y, 2.3f, 0.02f);
    EXPECT_LT(crateBody.velocity().magnitude(), 0.05f);
    // The three numbers are the vertical parts of the crate's own axes, and their squares add up
    // to 1. Their absolute sum is therefore 1 only when one axis is vertical. Balanced on an edge
    // at 45 degrees, it would be 0.707 + 0.707 = 1.41.
    EXPECT_NEAR(std::fabs(dot(crate.object().transform().up(), Vec3::up)) +
                    std::fabs(dot(crate.object().transform().right(), Vec3::up)) +
                    std::fabs(dot(crate.object().transform().forward(), Vec3::up)),
                1.0f, 0.02f);
}

// The link between transform and body runs both ways: steps write the simulated pose to the
// transform, and a pose written by hand between steps must move the body and not be overwritten by
// its old position.
TEST(Simulation, TransformFollowsTheBodyAndTeleportsIt) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {0, 10, 0}, 0.5f);
    auto& rb = f.body(ball);
    f.world.run(1.0);
    // Free fall for a second: y = 10 - g/2, within the integrator's error.
    EXPECT_NEAR(ball.object().transform().position().y, 10.0f - 9.81f / 2.0f, 0.15f);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.05f);
    // The body is still falling at about 9.8 m/s, so the one step after the move takes it roughly
    // 0.2 m below 20. The limit of 19.5 allows for that and still fails if the body stayed on its
    // old path near y = 5.
    ball.object().transform().setPosition({3, 20, 0});
    f.step();
    EXPECT_NEAR(ball.object().transform().position().x, 3.0f, 1e-4f);
    EXPECT_GT(ball.object().transform().position().y, 19.5f);
}

struct ModeCase {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, body of 2 kg pushed with 10 units
};

class ForceModes : public ::testing::TestWithParam<ModeCase> {};

// The same push of 10 units is given in each mode to a body of 2 kg. Force and Acceleration are
// spread over the step, while Impulse and VelocityChange act in full at once; only Force and
// Impulse divide by the mass.
TEST_P(ForceModes, ScaleByMassAndStepAsDocumented) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {0, 0, 0}, 0.5f);
    auto& rb = f.body(ball);
    rb.mass = 2.0f;
    rb.useGravity = false;
    // Gravity is off and nothing has pushed yet, so the body is still at rest after this step and
    // the speed read at the end comes from the push alone.
    f.step();
    rb.addForce({10, 0, 0}, GetParam().mode);
    f.step();
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Worked out, the expected speeds are 0.1, 0.2, 5 and 10 m/s. All four differ, so a mode mistaken
// for another cannot pass.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ModeCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ModeCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}));

TEST(Forces, OffCentreImpulseSpinsAndRelativeTorqueUsesLocalAxes) {
    PhysicsFixture f;
    auto& crate = f.box("Crate", {0, 0, 0}, {1, 1, 1});
    auto& rb = f.body(crate);
    rb.useGravity = false;
    // Without angular drag, the spin read later is what the pushes alone gave.
    rb.angularDrag = 0;
    f.step();
    // The velocities are read with no step in between, so an impulse has to act at once. One unit
    // of impulse giving 1 m/s relies on the default mass of 1. The torque is offset x push = (0.5,
    // 0, 0) x (0, 0, 1) = (0, -0.5, 0), hence the negative spin about Y.
    rb.addForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-4f);
    // A push at +X toward +Z turns the box about -Y.
    EXPECT_LT(rb.angularVelocity().y, -0.1f);

    auto& other = f.box("Turned", {5, 0, 0}, {1, 1, 1});
    other.object().transform().setRotation(Quat::euler(0, 0, 90));  // local up now points along -X
    auto& rb2 = f.body(other);
    rb2.useGravity = false;
    f.step();
    // VelocityChange leaves inertia out, so one unit about the local Y axis must give exactly 1
    // rad/s along the box's own up. If the torque were taken in world axes, the spin would be
    // along world Y and the comparison would fail.
    rb2.addRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_TRUE(approximately(rb2.angularVelocity(), other.object().transform().up(), 1e-4f));
}

TEST(Forces, PushesThatAreNotNumbersAreDropped) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {0, 0, 0}, 0.5f);
    auto& rb = f.body(ball);
    rb.useGravity = false;
    f.step();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The not-a-number value is put into a different argument each time: the push, the point of
    // attack, the torque, the velocity and the blast strength. One bad component is enough to drop
    // the whole call, since the valid x push of 1 on the next line must leave no speed either.
    rb.addForce({nan, 0, 0}, ForceMode::Impulse);
    rb.addForceAtPosition({1, 0, 0}, {0, nan, 0}, ForceMode::Impulse);
    rb.addTorque({0, nan, 0}, ForceMode::VelocityChange);
    rb.setVelocity({nan, nan, nan});
    rb.addExplosionForce(nan, {1, 0, 0}, 5.0f);
    // A bad value kept inside the body would reach its position in this step, and NaN never
    // compares as near to anything.
    f.step();
    EXPECT_TRUE(approximately(ball.object().transform().position(), Vec3::zero, 1e-6f));
    EXPECT_TRUE(approximately(rb.velocity(), Vec3::zero, 1e-6f));
}

// Covers two limits on turning, a cap on the spin rate and a full freeze. The boxes stand 5 m
// apart so that they cannot touch and disturb each other.
TEST(Forces, AngularVelocityIsCappedAndFrozenAxesDoNotTurn) {
    PhysicsFixture f;
    auto& a = f.box("Spinner", {0, 0, 0}, {1, 1, 1});
    auto& rb = f.body(a);
    rb.useGravity = false;
    rb.maxAngularVelocity = 3.0f;
    rb.angularDrag = 0.0f;
    auto& b = f.box("Frozen", {5, 0, 0}, {1, 1, 1});
    auto& frozen = f.body(b);
    frozen.useGravity = false;
    frozen.setFreezeRotation(true);
    f.step();
    // Asks for 50 rad/s where 3 is allowed. The cap is checked after a step and must shorten the
    // spin to 3, not drop the push.
    rb.addTorque({0, 50, 0}, ForceMode::VelocityChange);
    frozen.addTorque({0, 50, 0}, ForceMode::Impulse);
    f.step();
    EXPECT_NEAR(rb.angularVelocity().magnitude(), 3.0f, 1e-3f);
    EXPECT_NEAR(frozen.angularVelocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_TRUE(approximately(b.object().transform().rotation(), Quat::identity));
}

// Drag divides the speed by 1 + drag x step on each step. Here that is 1.1, so ten steps leave 10
// / 1.1^10 = 3.86 m/s. Exponential decay would give 3.68 and a plain subtraction of 10 % a step
// 3.49, both well outside the tolerance of 0.02.
TEST(Forces, DragSlowsAsDocumented) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {0, 0, 0}, 0.5f);
    auto& rb = f.body(ball);
    rb.useGravity = false;
    rb.drag = 5.0f;
    rb.setVelocity({10, 0, 0});
    f.step(10);
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / (1.0f + 5.0f * 0.02f), 10.0f), 0.02f);
}

// One distance and the speed it must give. For a centre 3 m away the surface is 2.5 m away, which
// leaves 1 - 2.5 / 10 = 0.75 of the impulse: 75 / 2 kg = 37.5 m/s.
struct BlastCase {
    float centreDistance;  // from the blast to the ball's centre; the ball's radius is 0.5
    float expectedSpeed;   // impulse 100, radius 10, mass 2
};

class ExplosionFalloff : public ::testing::TestWithParam<BlastCase> {};

// The ball sits on the X axis at the height of the blast and the upwards modifier is 0, so the
// push has to be purely along X. The speed is read without a further step, before the ball has
// moved.
TEST_P(ExplosionFalloff, ImpulseFallsOffLinearlyToTheRadius) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {GetParam().centreDistance, 0, 0}, 0.5f);
    auto& rb = f.body(ball);
    rb.mass = 2.0f;
    rb.useGravity = false;
    f.step();
    rb.addExplosionForce(100.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-4f);
}

// Distance is measured to the ball's surface: d - 0.5.
INSTANTIATE_TEST_SUITE_P(Distances, ExplosionFalloff,
                         ::testing::Values(BlastCase{0.5f, 50.0f},                       // touching: full
                                           BlastCase{3.0f, 100.0f * (1 - 2.5f / 10) / 2},  // 37.5
                                           BlastCase{5.5f, 100.0f * (1 - 5.0f / 10) / 2},  // 25
                                           BlastCase{8.0f, 100.0f * (1 - 7.5f / 10) / 2},  // 12.5
                                           BlastCase{10.5f, 0.0f},                       // at the edge
                                           BlastCase{12.0f, 0.0f}));                     // outside

TEST(Explosion, UpwardsModifierLiftsAndZeroRadiusDoesNotFallOff) {
    PhysicsFixture f;
    // Ball and blast are at the same height, so any upward speed must come from the modifier.
    auto& ball = f.sphere("Ball", {4, 0, 0}, 0.5f);
    auto& rb = f.body(ball);
    rb.useGravity = false;
    auto& far = f.sphere("Far", {50, 0, 0}, 0.5f);
    auto& farBody = f.body(far);
    farBody.useGravity = false;
    f.step();
    rb.addExplosionForce(10.0f, {0, 0, 0}, 20.0f, 3.0f, ForceMode::VelocityChange);
    EXPECT_GT(rb.velocity().y, 0.5f);
    EXPECT_GT(rb.velocity().x, 0.5f);
    // A radius of 0 means no falloff at all: 50 m away the body still gets the full 10 m/s. A
    // division by the radius without a special case would break here.
    farBody.addExplosionForce(10.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(farBody.velocity().x, 10.0f, 1e-3f);
}

struct LayerCase {
    int ballLayer;
    int floorLayer;
    bool ignored;
};

class LayerMatrix : public ::testing::TestWithParam<LayerCase> {};

// Checks the matrix twice over, first through its getter and then by whether a ball really falls
// through a floor.
TEST_P(LayerMatrix, IgnoredLayerPairsPassThrough) {
    PhysicsFixture f;
    // The game's own switched-off pairs, plus one that stays on.
    for (auto [a, b] : {std::pair{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}})
        f.physics.ignoreLayerCollision(a, b);
    const LayerCase& c = GetParam();
    // The pair is asked for in both orders because the matrix is symmetric: {8, 2} was switched
    // off above, while the case asks for ball layer 2 on floor layer 8.
    EXPECT_EQ(f.physics.getIgnoreLayerCollision(c.ballLayer, c.floorLayer), c.ignored);
    EXPECT_EQ(f.physics.getIgnoreLayerCollision(c.floorLayer, c.ballLayer), c.ignored);
    // The floor's top is at y = 0, so a ball that collides rests with its centre at 0.5. One that
    // passes through falls about 4.9 m in the second, to near -3.9, far beyond the limit of -1.
    f.box("Floor", {0, -0.5f, 0}, {10, 1, 10}, c.floorLayer);
    auto& ball = f.sphere("Ball", {0, 1, 0}, 0.5f, c.ballLayer);
    auto& rb = f.body(ball);
    rb.isKinematic = false;
    f.world.run(1.0);
    const float y = ball.object().transform().position().y;
    if (c.ignored)
        EXPECT_LT(y, -1.0f);
    else
        EXPECT_NEAR(y, 0.5f, 0.02f);
}

// The last four cases must still collide although their layers appear in switched-off pairs.
// Ignoring 8 with 13, for instance, must not touch 8 with 8 or 13 with 13.
INSTANTIATE_TEST_SUITE_P(GamePairs, LayerMatrix,
                         ::testing::Values(LayerCase{11, 12, true}, LayerCase{12, 11, true}, LayerCase{12, 12, true},
                                           LayerCase{2, 8, true}, LayerCase{13, 8, true}, LayerCase{10, 8, true},
                                           LayerCase{11, 11, false}, LayerCase{13, 13, false}, LayerCase{0, 8, false},
                                           LayerCase{8, 8, false}));

TEST(LayerMatrix, ChangingTheMatrixWhileTouchingTakesEffect) {
    PhysicsFixture f;
    f.box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 3);
    auto& ball = f.sphere("Ball", {0, 0.5f, 0}, 0.5f, 4);
    f.body(ball);
    // The ball starts exactly on the floor, so after these 0.6 s there is a settled contact for
    // the matrix change to act on.
    f.step(30);
    EXPECT_NEAR(ball.object().transform().position().y, 0.5f, 0.02f);
    // Switching the pair off has to end a contact that already exists, not just prevent new ones.
    // Another 0.6 s of free fall is about 1.8 m, which takes the ball well below 0.
    f.physics.ignoreLayerCollision(3, 4);
    f.step(30);
    EXPECT_LT(ball.object().transform().position().y, 0.0f);
    EXPECT_TRUE(f.physics.getIgnoreLayerCollision(4, 3));
    // Passing false turns the pair on again, here with the layers named in the opposite order to
    // show that it is one and the same setting.
    f.physics.ignoreLayerCollision(4, 3, false);
    EXPECT_FALSE(f.physics.getIgnoreLayerCollision(3, 4));
}

// Two like balls drop onto one floor and only one of them is paired off against it. The second
// shows that the setting belongs to the pair of colliders, not to the floor or to the layer the
// balls share.
TEST(IgnoreCollision, OnePairOnlyAndItCanBeUndone) {
    PhysicsFixture f;
    auto& floor = f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& ghost = f.sphere("Ghost", {0, 1, 0}, 0.5f);
    f.body(ghost);
    auto& solid = f.sphere("Solid", {3, 1, 0}, 0.5f);
    f.body(solid);
    f.physics.ignoreCollision(ghost, floor);
    EXPECT_TRUE(f.physics.isIgnoringCollision(floor, ghost));
    f.world.run(1.0);
    EXPECT_LT(ghost.object().transform().position().y, -1.0f);
    EXPECT_NEAR(solid.object().transform().position().y, 0.5f, 0.02f);
    f.physics.ignoreCollision(ghost, floor, false);
    EXPECT_FALSE(f.physics.isIgnoringCollision(floor, ghost));
}

// A cart on two wheels, each a collider on a child of the cart's body. Switching one wheel off
// against the floor (by pair or by its layer) drops that side only.
TEST(IgnoreCollision, AppliesToOneColliderOfABody) {
    for (const bool byLayer : {false, true}) {
        PhysicsFixture f;
        auto& floor = f.box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 1);
        // With a wheel radius of 0.5, the cart starts with 0.1 m of air under its wheels. No
        // contact exists yet when the left wheel is switched off.
        SceneObject& cart = f.object("Cart", {0, 0.6f, 0});
        auto& rb = cart.addComponent<Rigidbody>();
        SphereCollider* wheels[2] = {};
        for (int i = 0; i < 2; ++i) {
            SceneObject& w = f.world.createObject(i == 0 ? "Left" : "Right", &cart);
            w.transform().setLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
            wheels[i] = &w.addComponent<SphereCollider>();
            wheels[i]->radius = 0.5f;
        }
        if (byLayer) {
            // Only the wheel's own object changes layer; the cart and the right wheel stay as they
            // are. Filtering therefore has to use the collider's layer and not that of the body's
            // object, or both sides would behave alike.
            wheels[0]->object().setLayer(5);
            f.physics.ignoreLayerCollision(5, 1);
        } else {
            f.physics.ignoreCollision(*wheels[0], floor);
        }
        f.world.run(1.0);
        const float left = wheels[0]->object().transform().position().y;
        const float right = wheels[1]->object().transform().position().y;
        // The left side sinks through the floor while the right wheel still carries its end, so
        // the heights are compared with each other and not with fixed numbers for a tilting cart.
        EXPECT_LT(left, right - 0.3f) << (byLayer ? "by layer" : "by pair");
        EXPECT_GT(right, 0.2f) << (byLayer ? "by layer" : "by pair");
        EXPECT_EQ(wheels[0]->attachedRigidbody(), &rb);
    }
}

// The pair is registered while the ball is inactive and must still hold once the ball is active
// again. If the setting were lost on the way, the ball would rest at 0.5.
TEST(IgnoreCollision, SurvivesDisableAndEnable) {
    PhysicsFixture f;
    auto& floor = f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& ghost = f.sphere("Ghost", {0, 1, 0}, 0.5f);
    f.body(ghost);
    ghost.object().setActive(false);
    f.physics.ignoreCollision(ghost, floor);  // like a pooled copy set up while inactive
    ghost.object().setActive(true);
    f.world.run(1.0);
    EXPECT_LT(ghost.object().transform().position().y, -1.0f);
}

TEST(Kinematic, FollowsItsTargetAndPushesDynamicBodies) {
    PhysicsFixture f;
    auto& pusher = f.box("Pusher", {0, 0, 0}, {1, 1, 1});
    auto& kin = f.body(pusher);
    kin.isKinematic = true;
    auto& ball = f.sphere("Ball", {1.5f, 0, 0}, 0.5f);
    auto& rb = f.body(ball);
    rb.useGravity = false;
    for (int i = 1; i <= 50; ++i) {
        // The target moves 0.04 m for each 0.02 s step, which makes 2 m/s and ends at 2.0 after 50
        // steps. The body's velocity has to be derived from that motion, since nothing sets it.
        kin.movePosition({0.04f * static_cast<float>(i), 0, 0});
        f.step();
    }
    // Moved exactly where told, unmoved by gravity, at 2 m/s.
    EXPECT_NEAR(pusher.object().transform().position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(pusher.object().transform().position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(kin.velocity().x, 2.0f, 1e-3f);
    // The pusher's front face ends at x = 2.5, so a ball of radius 0.5 must have its centre at
    // about 3 or beyond. The missing 0.1 m allows for a little overlap in the contact.
    EXPECT_GT(ball.object().transform().position().x, 2.9f);
}

// A kinematic part follows the parents it has now: moved with its old parent, then handed to
// another, it must be where the new one puts it (the physics world keeps each body's chain of
// parents between steps).
TEST(Kinematic, FollowsItsParentsThroughAChangeOfParent) {
    PhysicsFixture f;
    SceneObject& left = f.object("Left", {-5, 0, 0});
    SceneObject& right = f.object("Right", {5, 0, 0});
    auto& part = f.sphere("Part", {0, 0, 0}, 0.3f);
    // Passing false keeps the local offset, which is zero, so the part jumps to where its parent
    // is: x = -5 under Left and later x = 5 under Right.
    part.object().setParent(&left, false);
    f.body(part).isKinematic = true;
    // Looks for the part with a ray straight down through the origin. This asks the physics world
    // where the collider is; the transform alone would be right even if the body lagged behind.
    const auto partAt = [&] {
        auto hit = f.physics.raycast({0, 10, 0}, {0, -1, 0}, 20);
        return hit && hit->collider == &part;
    };
    f.step();
    left.transform().setPosition({0, 0, 0});
    f.step();
    EXPECT_TRUE(partAt());
    part.object().setParent(&right, false);
    f.step();
    EXPECT_FALSE(partAt());
    right.transform().setPosition({0, 0, 0});
    f.step();
    EXPECT_TRUE(partAt());
}

// Twenty steps are 0.4 s, in which a free body falls about 0.8 m. Held at 5.0 while kinematic, the
// crate must be near 4.2 once switched, with no need to recreate it.
TEST(Kinematic, SwitchingToDynamicLetsItFall) {
    PhysicsFixture f;
    auto& crate = f.box("Crate", {0, 5, 0}, {1, 1, 1});
    auto& rb = f.body(crate);
    rb.isKinematic = true;
    f.step(20);
    EXPECT_NEAR(crate.object().transform().position().y, 5.0f, 1e-6f);
    rb.isKinematic = false;
    f.step(20);
    EXPECT_LT(crate.object().transform().position().y, 4.5f);
}

// Shape fields are plain values written between steps, and the body must follow them without being
// made anew. Resting height is the measure each time: half the capsule's height when upright, its
// radius when lying down.
TEST(Colliders, RunTimeChangesApplyAtTheNextStep) {
    PhysicsFixture f;
    auto& floor = f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& player = f.object("Player", {0, 1, 0});
    auto& capsule = player.addComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    auto& rb = player.addComponent<Rigidbody>();
    // Keeps the capsule from toppling, so its resting height depends on its shape alone.
    rb.setFreezeRotation(true);
    f.world.run(1.0);
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.02f);
    // Crouch: a shorter capsule lowers the body.
    capsule.height = 1.0f;
    f.world.run(1.0);
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.02f);
    // Lying along X: radius is now the half height.
    capsule.direction = 0;
    capsule.height = 2.0f;
    capsule.radius = 0.25f;
    f.world.run(1.0);
    EXPECT_NEAR(player.transform().position().y, 0.25f, 0.02f);
    // Half of the height of 2 now runs along X, which shows that the direction changed too and not
    // just the radius.
    EXPECT_NEAR(capsule.bounds().extents.x, 1.0f, 0.01f);
    // The floor turned trigger lets everything through.
    floor.isTrigger = true;
    f.world.run(1.0);
    EXPECT_LT(player.transform().position().y, -1.0f);
}

TEST(Colliders, RigidbodyAddedLaterTakesOverStaticColliders) {
    PhysicsFixture f;
    f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = f.box("Crate", {0, 3, 0}, {1, 1, 1});
    f.step(10);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    auto& rb = f.body(crate);
    // The collider must report its new owner at once, before a step has run.
    EXPECT_EQ(crate.attachedRigidbody(), &rb);
    f.world.run(2.0);
    EXPECT_NEAR(crate.object().transform().position().y, 0.5f, 0.02f);
    // Without its body it stays where it is, static.
    rb.setEnabled(false);
    f.world.run(1.0);
    EXPECT_NEAR(crate.object().transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    EXPECT_EQ(f.physics.bodyCount(), 0u);
}

// A body or collider that leaves the physics world hands its slot to the next to join: nothing
// of the old one may carry over. A kinematic, weightless, damped body with its centre of mass
// set leaves; a body with the same damping that joins next must fall just as one that never
// shared a slot, and a static collider made after must hold a body up.
TEST(Membership, ASlotLeftBehindCarriesNothingToTheNext) {
    PhysicsFixture f;
    f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    // Gives all bodies the same damping and shape, so a difference in how they fall can come only
    // from state left behind in a slot.
    auto damped = [&f](const char* name, Vec3 at) -> Rigidbody& {
        SceneObject& o = f.object(name, at);
        auto& body = o.addComponent<Rigidbody>();
        body.drag = 3;
        body.angularDrag = 2;
        o.addComponent<SphereCollider>().radius = 0.2f;
        return body;
    };
    Rigidbody& fresh = damped("Fresh", {-3, 8, 0});
    Rigidbody& old = damped("Old", {3, 8, 0});
    old.isKinematic = true;
    old.useGravity = false;
    old.setCenterOfMass({0, 1, 0});
    f.step(5);
    // The step after the destroy lets the body leave the physics world before another one joins.
    f.world.destroy(old.object());
    f.step();
    // Puts the older body back at the start height and at rest, so that it and the newcomer begin
    // the same fall in the same step and can be compared to within 1e-5.
    fresh.object().transform().setPosition({-3, 8, 0});
    fresh.setVelocity({});
    Rigidbody& reused = damped("Reused", {3, 8, 0});
    f.step(25);
    EXPECT_EQ(f.physics.bodyCount(), 2u);
    // The body that left had its centre of mass set 1 m up. The new one must have its own, at the
    // middle of its sphere.
    EXPECT_NEAR(reused.centerOfMass().y, 0.0f, 1e-6f);
    EXPECT_LT(reused.position().y, 7.5f);
    EXPECT_NEAR(reused.position().y, fresh.position().y, 1e-5f);

    reused.setEnabled(false);  // its collider stays, static
    // The shelf's top is at 1 + 0.1 = 1.1, and half the crate adds 0.2, which gives the resting
    // height of 1.3.
    auto& shelf = f.box("Shelf", {0, 1, 0}, {1, 0.2f, 1});
    auto& crate = f.box("Crate", {0, 2, 0}, {0.4f, 0.4f, 0.4f});
    f.body(crate);
    f.world.run(2.0);
    EXPECT_NEAR(crate.object().transform().position().y, 1.3f, 0.02f);
    EXPECT_EQ(shelf.attachedRigidbody(), nullptr);
    // The five are the floor, the spheres of Fresh and Reused, the shelf and the crate. Reused
    // still counts because only its body was disabled.
    EXPECT_EQ(f.physics.colliderCount(), 5u);
}

// A pooled case: thrown, settled as kinematic, then taken again and thrown from the hand; over
// and over, each throw rises and comes down as the first did.
TEST(Membership, APooledBodyRejoinsAsNewEachTime) {
    PhysicsFixture f;
    f.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& shell = f.sphere("Shell", {0, 1, 0}, 0.1f);
    auto& body = f.body(shell);
    for (int round = 0; round < 12; ++round) {
        body.isKinematic = false;
        body.setEnabled(false);
        // On odd rounds this deactivates the object, and on even ones it changes nothing. The body
        // thus rejoins both by way of its whole object and by way of its component alone.
        shell.object().setActive(round % 2 == 0);
        shell.object().setActive(true);
        body.setEnabled(true);
        shell.object().transform().setPosition({0, 1, 0});
        body.setVelocity({0, 3, 0});
        // Thrown up at 3 m/s from y = 1, after 0.2 s it is at about 1 + 0.6 - 0.2 = 1.4. A body
        // left kinematic or with stale speed would miss the limit of 1.3.
        f.step(10);
        EXPECT_GT(shell.object().transform().position().y, 1.3f) << "round " << round;
        f.world.run(2.0);
        EXPECT_NEAR(shell.object().transform().position().y, 0.1f, 0.02f) << "round " << round;
        body.isKinematic = true;
        f.step();
        // A leaked slot would show up here as a count that grows from round to round.
        EXPECT_EQ(f.physics.bodyCount(), 1u);
        EXPECT_EQ(f.physics.colliderCount(), 2u);
    }
}

TEST(Materials, CombineModesTakeTheHigherRankedMode) {
    using M = MaterialCombine;
    struct Case {
        float a;
        M ma;
        float b;
        M mb;
        float expected;
    };
    const Case cases[] = {{0.2f, M::Average, 0.6f, M::Average, 0.4f}, {0.2f, M::Minimum, 0.6f, M::Average, 0.2f},
                          {0.2f, M::Average, 0.6f, M::Multiply, 0.12f}, {0.2f, M::Minimum, 0.6f, M::Maximum, 0.6f},
                          {0.2f, M::Multiply, 0.6f, M::Minimum, 0.12f}};
    for (const Case& c : cases) EXPECT_NEAR(combineMaterialValues(c.a, c.ma, c.b, c.mb), c.expected, 1e-6f);
}

TEST(Materials, BouncinessDecidesTheRebound) {
    PhysicsFixture f;
    auto& floor = f.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.material.bounciness = 0.0f;
    auto& dead = f.sphere("Dead", {-3, 2, 0}, 0.5f);
    f.body(dead);
    auto& lively = f.sphere("Lively", {3, 2, 0}, 0.5f);
    lively.material.bounciness = 0.9f;
    // Maximum makes the ball's 0.9 win over the floor's 0.
    lively.material.bounceCombine = MaterialCombine::Maximum;
    f.body(lively);
    float liveyPeak = 0, deadPeak = 0;
    // A fall of 1.5 m takes about 0.55 s. The peaks are recorded only from here on, because the
    // drop height itself would otherwise count as the highest point. The rebound tops out near 0.5
    // + 0.81 x 1.5 = 1.7 at about 1.05 s, inside the 0.8 s that are watched.
    f.world.run(0.7);  // both have landed
    for (int i = 0; i < 40; ++i) {
        f.step();
        liveyPeak = std::max(liveyPeak, lively.object().transform().position().y);
        deadPeak = std::max(deadPeak, dead.object().transform().position().y);
    }
    EXPECT_GT(liveyPeak, 1.0f);
    EXPECT_LT(deadPeak, 0.6f);
}

TEST(Materials, FrictionHoldsOrLetsSlide) {
    PhysicsFixture f;
    const Quat tilt = Quat::euler(0, 0, 20);  // tan 20 degrees = 0.36, below the default friction of 0.6
    auto& ramp = f.box("Ramp", {0, 0, 0}, {20, 1, 20});
    ramp.object().transform().setRotation(tilt);
    // Positions are given in the ramp's frame and then turned with it. Half the ramp plus half the
    // crate is 1.0, so each crate starts flush on the slope.
    auto& grippy = f.box("Grippy", tilt * Vec3{-2, 1.0f, 0}, {1, 1, 1});
    grippy.object().transform().setRotation(tilt);
    f.body(grippy);
    // Starts uphill of the other crate with 3 m between their faces. Without friction it slides
    // about 2.4 m in the 1.2 s simulated, so it does not reach the other one and push it.
    auto& slippy = f.box("Slippy", tilt * Vec3{2, 1.0f, 0}, {1, 1, 1});
    slippy.object().transform().setRotation(tilt);
    slippy.material.staticFriction = slippy.material.dynamicFriction = 0.0f;
    slippy.material.frictionCombine = MaterialCombine::Minimum;
    f.body(slippy);
    // Lets the contacts settle before the reference positions are taken, so that the first small
    // shifts do not count as sliding.
    f.world.run(0.2);
    const Vec3 g0 = grippy.object().transform().position();
    const Vec3 s0 = slippy.object().transform().position();
    f.world.run(1.0);
    EXPECT_LT(distance(grippy.object().transform().position(), g0), 0.05f);
    EXPECT_GT(distance(slippy.object().transform().position(), s0), 1.0f);
}

// The only collider sits on a child 2 m away, so the computed centre of mass is (2, 0, 0) in the
// root's frame. The root must not move when that centre changes, whether it is computed or set by
// hand.
TEST(Rigidbody, CentreOfMassFollowsTheCollidersUnlessSet) {
    PhysicsFixture f;
    SceneObject& root = f.object("Dumbbell", {0, 0, 0});
    auto& rb = root.addComponent<Rigidbody>();
    rb.useGravity = false;
    SceneObject& end = f.world.createObject("End", &root);
    end.transform().setLocalPosition({2, 0, 0});
    end.addComponent<SphereCollider>();
    f.step();
    EXPECT_TRUE(approximately(rb.centerOfMass(), {2, 0, 0}, 1e-4f));
    EXPECT_TRUE(approximately(root.transform().position(), Vec3::zero, 1e-5f));
    // A centre set by hand takes precedence, and the step after it must not compute the old one
    // again from the colliders.
    rb.setCenterOfMass({0, 0, 0});
    f.step();
    EXPECT_TRUE(approximately(rb.centerOfMass(), Vec3::zero, 1e-6f));
    EXPECT_TRUE(approximately(rb.worldCenterOfMass(), Vec3::zero, 1e-5f));
    EXPECT_TRUE(approximately(root.transform().position(), Vec3::zero, 1e-5f));
}

}  // namespace
