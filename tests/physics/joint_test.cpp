// Joints, the rag-doll switch and drawing poses between steps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/joints.h"
#include "engine/physics/ragdoll.h"
#include "tests/physics/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Rotates first and then translates. Scale is left out, so the result holds only for objects that
// are not scaled.
Vec3 worldPoint(const SceneObject& o, Vec3 local) { return o.transform().position() + o.transform().rotation() * local; }

// Where a joint's two anchors are in the world; they stay together while the joint holds.
float anchorGap(const Joint& j) {
    const Vec3 a = worldPoint(j.object(), j.anchor);
    // Without a connected body the joint is tied to the world, and connectedAnchor is then already
    // a world position that needs no conversion.
    const Vec3 b = j.connectedBody ? worldPoint(j.connectedBody->object(), j.connectedAnchor) : j.connectedAnchor;
    return distance(a, b);
}

// A 1 m wide door hinged to the world along its left edge, about the vertical.
struct DoorScene : PhysicsFixture {
    BoxCollider* door = nullptr;
    Rigidbody* body = nullptr;
    HingeJoint* hinge = nullptr;
    DoorScene() {
        // Centred at x 0.5 and 1 m wide, the door has its left edge at x 0, so the anchor of -0.5
        // below puts the hinge at x 0, z 0.
        door = &box("Door", {0.5f, 1, 0}, {1, 2, 0.1f});
        body = &PhysicsFixture::body(*door);
        // With gravity off, the only loads on the door are the pushes the tests give it.
        body->useGravity = false;
        hinge = &door->object().addComponent<HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = Vec3::up;
        // One step runs with anchor and axis already set, so the joint is formed before a test
        // pushes the door.
        step();
    }
};

TEST(HingeJoint, TurnsAboutItsAxisAndKeepsItsAnchor) {
    DoorScene s;
    ASSERT_TRUE(s.hinge->isFormed());
    // The point is the middle of the free edge, 1 m from the hinge line, so the push along z turns
    // the door instead of only loading the hinge.
    s.body->addForceAtPosition({0, 0, 2}, {1, 1, 0}, ForceMode::Impulse);
    s.step(20);
    const Transform& t = s.door->object().transform();
    EXPECT_LT(anchorGap(*s.hinge), 0.01f);
    EXPECT_GT(angle(t.right(), Vec3::right), 10.0f);  // swung open
    EXPECT_LT(angle(t.up(), Vec3::up), 0.5f);          // about the vertical only
}

TEST(HingeJoint, LimitsStopTheSwing) {
    DoorScene s;
    s.hinge->useLimits = true;
    s.hinge->minAngle = -30;
    s.hinge->maxAngle = 30;
    // Limits are read when the joint forms: re-form it.
    s.hinge->setEnabled(false);
    s.hinge->setEnabled(true);
    // The joint forms again with the new limits before any force is applied.
    s.step();
    for (int i = 0; i < 30; ++i) {
        // The free edge is worked out again each step, because the door turns and a fixed world
        // point would drift off it.
        s.body->addForceAtPosition({0, 0, 20}, worldPoint(s.door->object(), {0.5f, 0, 0}));
        s.step();
    }
    // Allows 3 degrees of give past the 30 degree limit while the door is still being pushed.
    EXPECT_LT(angle(s.door->object().transform().right(), Vec3::right), 33.0f);
}

TEST(FixedJoint, HoldsTwoBodiesTogetherAsTheyFall) {
    PhysicsFixture f;
    f.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& a = f.box("A", {0, 2, 0}, {1, 1, 1});
    f.body(a);
    auto& b = f.box("B", {1.2f, 2.5f, 0}, {1, 1, 1});
    auto& rbB = f.body(b);
    auto& joint = a.object().addComponent<FixedJoint>();
    joint.connectedBody = &rbB;
    // Halfway between the centres: A at (0, 2, 0) plus the anchor gives (0.6, 2.25, 0), and B is
    // at (1.2, 2.5, 0).
    joint.anchor = {0.6f, 0.25f, 0};
    const Vec3 apart = b.object().transform().position() - a.object().transform().position();
    f.world.run(3.0);
    // Undoing A's rotation brings the offset back into A's own frame. The pair may tumble on
    // landing, and a plain world offset would then differ although the joint held.
    const Vec3 nowApart = a.object().transform().rotation().inverse() *
                          (b.object().transform().position() - a.object().transform().position());
    EXPECT_TRUE(approximately(nowApart, apart, 0.02f));
    EXPECT_LT(a.object().transform().position().y, 1.0f);  // landed
}

TEST(Joint, BreaksBeyondItsBreakForce) {
    PhysicsFixture f;
    auto& weak = f.box("Weak", {0, 5, 0}, {1, 1, 1});
    auto& weakBody = f.body(weak);
    weakBody.mass = 10;
    auto& weakJoint = weak.object().addComponent<FixedJoint>();
    weakJoint.breakForce = 20.0f;  // the box weighs about 98 N
    auto& strong = f.box("Strong", {3, 5, 0}, {1, 1, 1});
    // Same weight as the other box but with breakForce left at its default, so the limit alone
    // decides which joint gives way.
    f.body(strong).mass = 10;
    auto& strongJoint = strong.object().addComponent<FixedJoint>();
    f.world.run(1.0);
    EXPECT_TRUE(weakJoint.isBroken());
    // One second of free fall covers about 4.9 m, so a box released early on ends far below 2.
    EXPECT_LT(weak.object().transform().position().y, 2.0f);
    EXPECT_FALSE(strongJoint.isBroken());
    EXPECT_NEAR(strong.object().transform().position().y, 5.0f, 0.02f);
}

TEST(SpringJoint, KinematicCarrierDragsABody) {
    PhysicsFixture f;
    SceneObject& carrier = f.object("Rigidbody dragger", {0, 3, 0});
    // Kinematic, so the spring's pull cannot move the carrier and only the ball reacts.
    carrier.addComponent<Rigidbody>().isKinematic = true;
    auto& ball = f.sphere("Crate", {0.5f, 3, 0}, 0.25f);
    auto& rb = f.body(ball);
    // The heavy drag makes the swinging die out within the 3 seconds run below.
    rb.drag = 10;
    rb.angularDrag = 5;
    auto& spring = carrier.addComponent<SpringJoint>();
    spring.connectedBody = &rb;
    spring.spring = 75;
    spring.damper = 1;
    spring.autoConfigureConnectedAnchor = false;
    // Zero is the ball's centre, so the distance measured below between the two positions is the
    // length of the spring itself.
    spring.connectedAnchor = Vec3::zero;
    f.world.run(3.0);
    // Hangs below the carrier by about m g / k.
    EXPECT_NEAR(distance(ball.object().transform().position(), carrier.transform().position()), 9.81f / 75.0f, 0.03f);
    // And follows it when carried.
    for (int i = 0; i < 100; ++i) {
        carrier.transform().translate({0.02f, 0, 0}, true);
        f.step();
    }
    // While carried at 1 m/s the ball trails behind because of its drag. This pause lets it catch
    // up before the x positions are compared.
    f.world.run(2.0);
    EXPECT_NEAR(ball.object().transform().position().x, carrier.transform().position().x, 0.05f);
}

// Torso, head and two legs joined at neck and hips, standing 3 m up, all following animation.
struct Ragdoll : PhysicsFixture {
    SceneObject* root = nullptr;
    SceneObject* torso = nullptr;
    // Neck first, then the left and right hip.
    std::vector<Joint*> joints;
    Ragdoll() {
        box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        root = &object("Zombie", {0, 3, 0});
        torso = &part("Torso", {0, 0, 0});
        torso->addComponent<BoxCollider>().size = {0.5f, 0.7f, 0.3f};
        SceneObject& head = part("Head", {0, 0.6f, 0});
        head.addComponent<SphereCollider>().radius = 0.2f;
        // The anchor is in the head's own space: 0.6 - 0.25 = 0.35 above the torso's centre, which
        // is the top of its 0.7 m box.
        joints.push_back(&join(head, {0, -0.25f, 0}));
        for (float side : {-0.15f, 0.15f}) {
            SceneObject& leg = part(side < 0 ? "LegL" : "LegR", {side, -0.8f, 0});
            auto& c = leg.addComponent<CapsuleCollider>();
            c.radius = 0.1f;
            c.height = 0.8f;
            joints.push_back(&join(leg, {0, 0.42f, 0}));
        }
        // Made kinematic before the first step, so the parts do not start falling while the joints
        // form.
        setRagdollKinematic(*root, true);
        step();
    }
    SceneObject& part(const char* name, Vec3 local) {
        SceneObject& o = world.createObject(name, root);
        o.transform().setLocalPosition(local);
        // A layer of their own lets a ray pick out the parts and pass over the floor.
        o.setLayer(13);
        o.addComponent<Rigidbody>();
        return o;
    }
    Joint& join(SceneObject& limb, Vec3 anchor) {
        auto& j = limb.addComponent<ConeTwistJoint>();
        // Needs the torso and its Rigidbody to exist already, which is why the constructor makes
        // the torso first.
        j.connectedBody = torso->getComponent<Rigidbody>();
        j.anchor = anchor;
        j.axis = Vec3::up;
        return j;
    }
};

TEST(Ragdoll, KinematicPartsFollowTheAnimation) {
    Ragdoll r;
    // One second: long enough for a part that wrongly fell to drop nearly 5 m.
    r.step(50);
    EXPECT_NEAR(r.torso->transform().position().y, 3.0f, 1e-5f);
    // Animation moves the torso; the physics world follows it.
    r.torso->transform().setLocalPosition({2, 0, 0});
    // Only the torso was moved, to x 2, so the ray dropped there below cannot meet the head or
    // legs, which stay near x 0.
    r.step();
    const auto hit = r.physics.raycast({2, 10, 0}, Vec3::down, 20, layerBit(13));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, r.torso);
}

TEST(Ragdoll, DynamicPartsFallAndStayJoined) {
    Ragdoll r;
    for (Joint* j : r.joints) ASSERT_TRUE(j->isFormed());
    setRagdollKinematic(*r.root, false);
    r.world.run(3.0);
    // Standing on its legs the torso would be about 1.2 m up, so a height under 0.6 means the doll
    // has collapsed.
    EXPECT_LT(r.torso->transform().position().y, 0.6f);
    EXPECT_GT(r.torso->transform().position().y, 0.0f);
    for (const Joint* j : r.joints) EXPECT_LT(anchorGap(*j), 0.05f) << j->object().name();
    for (const SceneObject* part : r.root->children()) EXPECT_GT(part->transform().position().y, -0.05f) << part->name();
}

TEST(Interpolation, DrawnPoseLiesBetweenTheLastTwoSteps) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {0, 10, 0}, 0.5f);
    auto& rb = f.body(ball);
    f.step(5);
    const float before = ball.object().transform().position().y;
    f.world.step(0.02);
    const float after = ball.object().transform().position().y;
    EXPECT_NEAR(rb.interpolatedPosition().y, before, 1e-5f);  // a step has just run
    // With half a step of time left over, the drawn pose should lie midway between the last two
    // simulated ones.
    f.world.step(0.01);  // half a step, none due
    EXPECT_NEAR(rb.interpolatedPosition().y, (before + after) * 0.5f, 1e-4f);
    // A teleport is not smeared.
    ball.object().transform().setPosition({5, 20, 0});
    f.world.step(0.01);
    // The two halves add up to another full step. Blending from the old height near 10 would give
    // a value far below 19.9.
    EXPECT_GT(rb.interpolatedPosition().y, 19.9f);
}

}  // namespace
