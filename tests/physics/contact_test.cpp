// Trigger and collision callbacks: their order, their data, and exits when a side goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/joints.h"
#include "tests/physics/contact_recorder.h"
#include "tests/physics/physics_fixture.h"

using namespace engine;
using physics_test::ContactRecorder;
using physics_test::folded;
using physics_test::PhysicsFixture;

namespace {

// A 2 m trigger cube at the origin and a small ball gliding through it along +X at 5 m/s.
struct TriggerScene : PhysicsFixture {
    std::vector<std::string> lines;
    BoxCollider* zone = nullptr;
    SphereCollider* ball = nullptr;
    Rigidbody* ballBody = nullptr;

    TriggerScene() {
        zone = &box("Zone", {0, 0, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zone->object().addComponent<ContactRecorder>().lines = &lines;
        ball = &sphere("Ball", {-3, 0, 0}, 0.25f);
        ballBody = &body(*ball);
        ballBody->useGravity = false;
        ballBody->drag = 0;
        ballBody->setVelocity({5, 0, 0});
        ball->object().addComponent<ContactRecorder>().lines = &lines;
    }
};

TEST(Trigger, EnterStayExitReachBothSides) {
    TriggerScene s;
    float enteredAt = 0;
    s.step(10);
    EXPECT_TRUE(s.lines.empty());
    while (s.lines.empty() && s.world.clock().time() < 2.0) {
        s.step();
        enteredAt = s.ball->object().transform().position().x;
    }
    // Contacts are found at the poses a step starts from: the enter comes in the step after the
    // ball's edge passes x = -1, when it has moved on by one more step's 0.1 m.
    EXPECT_GT(enteredAt, -1.25f + 0.1f);
    EXPECT_LT(enteredAt, -1.25f + 0.2f + 1e-3f);
    s.step(60);
    const auto heardBy = [&](const std::string& name) {
        std::vector<std::string> mine;
        for (const auto& l : s.lines)
            if (l.starts_with(name + " ")) mine.push_back(l);
        return folded(mine);
    };
    EXPECT_EQ(heardBy("Zone"),
              (std::vector<std::string>{"Zone triggerEnter Ball", "Zone triggerStay Ball", "Zone triggerExit Ball"}));
    EXPECT_EQ(heardBy("Ball"),
              (std::vector<std::string>{"Ball triggerEnter Zone", "Ball triggerStay Zone", "Ball triggerExit Zone"}));
    // Both sides hear the enter in the same step, before any stay.
    ASSERT_GE(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0], "Zone triggerEnter Ball");
    EXPECT_EQ(s.lines[1], "Ball triggerEnter Zone");
    // The ball passed straight through: triggers push nothing.
    EXPECT_NEAR(s.ballBody->velocity().x, 5.0f, 1e-4f);
}

struct RemovalCase {
    const char* what;
    std::function<void(TriggerScene&)> remove;
    const char* expectedExit;  // heard once by the side that stays
    const char* silent;        // a side that hears nothing more: its object is gone or inactive
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.what; }

class TriggerRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(TriggerRemoval, ExitFiresOnceWhenASideLeaves) {
    TriggerScene s;
    s.step(30);  // the ball is in the middle of the zone
    ASSERT_NE(std::find(s.lines.begin(), s.lines.end(), "Zone triggerStay Ball"), s.lines.end());
    s.ballBody->setVelocity({});
    s.lines.clear();
    GetParam().remove(s);
    s.step(5);
    const auto exits = std::count_if(s.lines.begin(), s.lines.end(), [](const std::string& l) {
        return l.find("Exit") != std::string::npos;
    });
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), GetParam().expectedExit), 1);
    EXPECT_GE(exits, 1);
    // Nothing after the exit.
    const auto exitAt = std::find(s.lines.begin(), s.lines.end(), GetParam().expectedExit);
    for (auto it = exitAt + 1; it != s.lines.end(); ++it) EXPECT_EQ(it->find("triggerStay"), std::string::npos) << *it;
    if (const char* silent = GetParam().silent) {
        for (const auto& l : s.lines) EXPECT_FALSE(l.starts_with(std::string(silent) + " ")) << l;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TriggerRemoval,
    ::testing::Values(
        RemovalCase{"ball destroyed", [](TriggerScene& s) { s.world.destroy(s.ball->object()); },
                    "Zone triggerExit Ball", "Ball"},
        RemovalCase{"ball deactivated", [](TriggerScene& s) { s.ball->object().setActive(false); },
                    "Zone triggerExit Ball", "Ball"},
        RemovalCase{"ball collider disabled", [](TriggerScene& s) { s.ball->setEnabled(false); },
                    "Zone triggerExit Ball", nullptr},
        RemovalCase{"zone destroyed", [](TriggerScene& s) { s.world.destroy(s.zone->object()); },
                    "Ball triggerExit Zone", "Zone"},
        RemovalCase{"zone collider disabled", [](TriggerScene& s) { s.zone->setEnabled(false); },
                    "Ball triggerExit Zone", nullptr},
        RemovalCase{"zone stops being a trigger", [](TriggerScene& s) { s.zone->isTrigger = false; },
                    "Ball triggerExit Zone", nullptr}));

TEST(Trigger, DisabledComponentStillHears) {
    TriggerScene s;
    auto* recorder = s.zone->object().getComponent<ContactRecorder>();
    recorder->setEnabled(false);
    s.step(30);
    EXPECT_NE(std::find(s.lines.begin(), s.lines.end(), "Zone triggerEnter Ball"), s.lines.end());
}

// A ball dropped onto a static floor whose top is at y = 0.
struct DropScene : PhysicsFixture {
    std::vector<std::string> lines;
    BoxCollider* floor = nullptr;
    SphereCollider* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    DropScene(float height = 1.0f) {
        floor = &box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        floor->object().addComponent<ContactRecorder>().lines = &lines;
        ball = &sphere("Ball", {0, height, 0}, 0.5f);
        ballBody = &body(*ball);
        ball->object().addComponent<ContactRecorder>().lines = &lines;
    }
};

TEST(Collision, EnterCarriesContactDataThenStaysWhileResting) {
    DropScene s(2.0f);
    s.step(150);
    const auto f = folded(s.lines);
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(f[0], "Floor collisionEnter Ball");
    EXPECT_EQ(f[1], "Ball collisionEnter Floor");
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "Ball collisionEnter Floor"), 1);
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "Ball collisionExit Floor"), 0);

    const auto& ballHit = s.ball->object().getComponent<ContactRecorder>()->collisions.at(0);
    EXPECT_EQ(ballHit.collider, s.floor);
    EXPECT_EQ(ballHit.object, &s.floor->object());
    EXPECT_EQ(ballHit.rigidbody, nullptr);
    EXPECT_EQ(ballHit.thisCollider, s.ball);
    ASSERT_FALSE(ballHit.contacts.empty());
    EXPECT_TRUE(approximately(ballHit.normal, Vec3::up, 1e-3f));
    EXPECT_NEAR(ballHit.contacts[0].point.y, 0.0f, 0.05f);
    // Fell 1.5 m: about 5.4 m/s downward, relative to the still floor.
    EXPECT_NEAR(ballHit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.3f);
    const auto& floorHit = s.floor->object().getComponent<ContactRecorder>()->collisions.at(0);
    EXPECT_EQ(floorHit.rigidbody, s.ballBody);
    EXPECT_TRUE(approximately(floorHit.normal, Vec3::down, 1e-3f));
    EXPECT_NEAR(floorHit.relativeVelocity.y, -ballHit.relativeVelocity.y, 1e-4f);
}

TEST(Collision, RestingBodyFallsAsleepWithoutAnExit) {
    DropScene s;
    s.world.run(5.0);
    EXPECT_TRUE(s.ballBody->isSleeping());
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "Ball collisionExit Floor"), 0);
    // Lifting it away ends the contact.
    s.ball->object().transform().setPosition({0, 3, 0});
    s.step();
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "Ball collisionExit Floor"), 1);
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "Floor collisionExit Ball"), 1);
}

// Ended pairs are kept for the next ones: a new contact carries its own points, none of the
// pair that stood before it.
TEST(Collision, ALaterContactCarriesOnlyItsOwnPoints) {
    DropScene s;
    s.step(60);
    s.ball->object().transform().setPosition({5, 2, 0});  // lifted off: the first pair ends
    s.ballBody->setVelocity(Vec3::zero);
    s.step(60);
    const auto& hits = s.ball->object().getComponent<ContactRecorder>()->collisions;
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_FALSE(hits[1].contacts.empty());
    for (const ContactPoint& cp : hits[1].contacts) EXPECT_NEAR(cp.point.x, 5.0f, 0.05f);
}

TEST(Collision, ExitWhenTheFloorIsDestroyedUnderneath) {
    DropScene s;
    s.step(60);
    s.lines.clear();
    s.world.destroy(s.floor->object());
    s.step(30);
    // The floor leaves at the end of the frame; the ball alone hears the exit, once, and last.
    ASSERT_FALSE(s.lines.empty());
    EXPECT_EQ(s.lines.back(), "Ball collisionExit Floor");
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "Ball collisionExit Floor"), 1);
    EXPECT_EQ(std::count(s.lines.begin(), s.lines.end(), "Floor collisionExit Ball"), 0);
    EXPECT_LT(s.ball->object().transform().position().y, 0.0f);  // woke up and fell
}

TEST(Collision, ChildColliderReportsToItsObjectAndToTheBody) {
    PhysicsFixture f;
    std::vector<std::string> lines;
    f.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& root = f.object("Crate", {0, 1, 0});
    root.addComponent<Rigidbody>();
    root.addComponent<ContactRecorder>().lines = &lines;
    SceneObject& foot = f.world.createObject("Foot", &root);
    foot.transform().setLocalPosition({0, -0.25f, 0});
    foot.addComponent<SphereCollider>().radius = 0.25f;
    foot.addComponent<ContactRecorder>().lines = &lines;
    f.step(60);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Crate collisionEnter Floor"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Foot collisionEnter Floor"), lines.end());
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f);
}

}  // namespace

namespace {

TEST(Trigger, SensorChildOfABodyDetectsWithoutPushing) {
    PhysicsFixture f;
    std::vector<std::string> lines;
    f.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& mineBox = f.box("Mine", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    f.body(mineBox);
    mineBox.object().addComponent<ContactRecorder>().lines = &lines;
    SceneObject& sensor = f.world.createObject("Sensor", &mineBox.object());
    auto& zone = sensor.addComponent<SphereCollider>();
    zone.radius = 1.5f;
    zone.isTrigger = true;
    sensor.addComponent<ContactRecorder>().lines = &lines;
    auto& ball = f.sphere("Ball", {-4, 0.25f, 0}, 0.25f);
    auto& rb = f.body(ball);
    rb.useGravity = false;
    rb.setVelocity({3, 0, 0});
    ball.object().addComponent<ContactRecorder>().lines = &lines;
    f.world.run(2.0);
    const auto has = [&](const char* l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("Sensor triggerEnter Ball"));
    EXPECT_TRUE(has("Mine triggerEnter Ball"));  // the body's object hears its child's trigger
    EXPECT_TRUE(has("Ball triggerEnter Sensor"));
    EXPECT_TRUE(has("Ball collisionEnter Mine"));
    // Resting on its box, not on its 1.5 m sensor.
    EXPECT_NEAR(mineBox.object().transform().position().y, 0.25f, 0.05f);
    EXPECT_EQ(zone.attachedRigidbody(), mineBox.attachedRigidbody());
}

TEST(PhysicsWorld, AdoptsObjectsMadeBeforeIt) {
    World world;
    SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({0, 5, 0});
    crate.addComponent<BoxCollider>();
    auto& rb = crate.addComponent<Rigidbody>();
    auto& hook = crate.addComponent<SpringJoint>();
    hook.spring = 0.0f;
    SceneObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {10, 1, 10};
    PhysicsWorld physics(world);
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_EQ(PhysicsWorld::of(world), &physics);
    world.run(3.0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(rb.inPhysicsWorld());
    EXPECT_TRUE(hook.isFormed());
}

}  // namespace
