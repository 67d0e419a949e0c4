/*
 * Checks the tree of scene objects: child order, reparenting, activation, tags and layers, lookup
 * by name, path or component type, and the poses that come from the parent chain. Objects are
 * built through World::createObject with an optional parent, and the tests then read the same tree
 * from several sides. The last two tests use a World of their own and leave the journal alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "recorder.h"

using namespace engine;
using coretest::Recorder;

namespace {

class HierarchyTest : public ::testing::Test {
protected:
    void SetUp() override { coretest::resetJournal(); }
    World world;
};

TEST_F(HierarchyTest, ChildrenKeepOrderAndSiblingIndexMovesThem) {
    SceneObject& root = world.createObject("Root");
    SceneObject& a = world.createObject("A", &root);
    SceneObject& b = world.createObject("B", &root);
    SceneObject& c = world.createObject("C", &root);
    ASSERT_EQ(root.childCount(), 3u);
    EXPECT_EQ(root.child(0), &a);
    EXPECT_EQ(root.child(2), &c);
    // Moving C to the front shifts the others back by one: the order becomes C, A, B, so B ends at
    // index 2.
    c.setSiblingIndex(0);
    EXPECT_EQ(root.child(0), &c);
    EXPECT_EQ(b.siblingIndex(), 2);
    b.setParent(nullptr);
    EXPECT_EQ(root.childCount(), 2u);
    EXPECT_EQ(b.parent(), nullptr);
    // A parent cannot become its own descendant's child.
    root.setParent(&a);
    // The request is dropped and Root stays a root: A already hangs below it, so accepting would
    // close a loop.
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(HierarchyTest, WorldPoseFollowsParentAndReparentingKeepsIt) {
    SceneObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    SceneObject& child = world.createObject("Child", &parent);
    // World position is the parent's 10 on x plus the turned offset: (0, 0, 1) becomes (1, 0, 0),
    // which gives (11, 0, 0).
    child.transform().setLocalPosition({0, 0, 1});
    const Vec3 p = child.transform().position();
    // Yaw 90 turns local forward to world right.
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().forward().x, 1.0f, 1e-5f);

    // With true the world pose is kept and the local one recomputed; without a parent the two are
    // equal, so local x becomes 11.
    child.setParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localPosition().x, 11.0f, 1e-5f);

    child.setParent(&parent, true);
    EXPECT_NEAR(child.transform().localPosition().z, 1.0f, 1e-5f);
    const Vec3 back = child.transform().inverseTransformPoint(child.transform().position());
    EXPECT_NEAR(back.sqrMagnitude(), 0.0f, 1e-8f);
}

TEST_F(HierarchyTest, ActivationFollowsParents) {
    SceneObject& root = world.createObject("Root");
    SceneObject& child = world.createObject("Child", &root);
    // Only Root's own flag changes; the child keeps its flag and is inactive just through its
    // parent, so it comes back without being switched on itself.
    root.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    root.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(HierarchyTest, TagsAndLayers) {
    SceneObject& o = world.createObject("O");
    EXPECT_EQ(o.tag(), "Untagged");
    o.setTag("Player");
    EXPECT_TRUE(o.compareTag("Player"));
    EXPECT_EQ(world.findWithTag("Player"), &o);
    // Layers are clamped to 0 to 31: 13 and 31 stay, -4 becomes 0 and 40 becomes 31.
    for (auto [given, kept] : {std::pair{13, 13}, {31, 31}, {-4, 0}, {40, 31}}) {
        o.setLayer(given);
        EXPECT_EQ(o.layer(), kept) << given;
    }
}

TEST_F(HierarchyTest, FindByNameIncludesInactiveAndPathsWalkDown) {
    SceneObject& canvas = world.createObject("Canvas_Main");
    SceneObject& bar = world.createObject("powerbar", &canvas);
    SceneObject& simple = world.createObject("bar_simple", &bar);
    bar.setActive(false);
    EXPECT_EQ(world.find("bar_simple"), &simple);
    EXPECT_EQ(world.find("Canvas_Main/powerbar/bar_simple"), &simple);
    EXPECT_EQ(world.find("/Canvas_Main/powerbar"), &bar);
    EXPECT_EQ(canvas.findChild("powerbar/bar_simple"), &simple);
    EXPECT_EQ(simple.findChild("../.."), &canvas);
    EXPECT_EQ(world.find("nothing"), nullptr);
    EXPECT_EQ(world.find("Canvas_Main/missing"), nullptr);
}

TEST_F(HierarchyTest, ComponentsByTypeOnSelfChildrenParentsAndScene) {
    SceneObject& root = world.createObject("Root");
    SceneObject& mid = world.createObject("Mid", &root);
    SceneObject& leaf = world.createObject("Leaf", &mid);
    Recorder& onMid = mid.addComponent<Recorder>();
    Recorder& onLeaf = leaf.addComponent<Recorder>();
    EXPECT_EQ(root.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), &onMid);
    // Searches up and down begin with the object itself, so Leaf finds its own Recorder before the
    // one on Mid.
    EXPECT_EQ(leaf.getComponentInParent<Recorder>(), &onLeaf);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(world.findComponent<Recorder>(), &onMid);
    EXPECT_EQ(mid.getComponent("Recorder"), &onMid);

    mid.setActive(false);
    // Switching Mid off also hides Leaf below it, so both Recorders drop out unless inactive
    // objects are asked for.
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &onMid);
    EXPECT_EQ(world.findComponents<Recorder>().size(), 0u);
    EXPECT_EQ(world.findComponents<Recorder>(true).size(), 2u);
}

}  // namespace

// The one-walk pose matches the three single reads to the bit, through scaled and turned parents.
TEST(TransformTest, WorldPoseMatchesPositionRotationAndScaleExactly) {
    engine::World world;
    engine::SceneObject* parent = nullptr;
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject& o = world.createObject("Level" + std::to_string(i), parent);
        const float f = static_cast<float>(i) + 1.0f;
        o.transform().setLocalPosition({0.3f * f, -1.7f / f, 2.9f * f});
        o.transform().setLocalRotation(engine::Quat::euler(13.0f * f, -37.0f / f, 71.0f * f));
        o.transform().setLocalScale({1.0f + 0.1f * f, 0.9f, 1.3f / f});
        const engine::Transform& t = o.transform();
        const engine::WorldPose pose = t.worldPose();
        EXPECT_EQ(pose.position, t.position()) << "depth " << i;
        EXPECT_EQ(pose.rotation, t.rotation()) << "depth " << i;
        EXPECT_EQ(pose.scale, t.lossyScale()) << "depth " << i;
        // Each object becomes the parent of the next, so the pose compared at depth 5 passes
        // through six sets of position, turn and scale.
        parent = &o;
    }
}

// A chain of parents kept by a caller is true while the version stays: every change of a parent
// moves it on, a change of pose does not.
TEST(TransformTest, HierarchyVersionMovesWithEveryChangeOfParent) {
    engine::World world;
    engine::SceneObject& a = world.createObject("A");
    engine::SceneObject& b = world.createObject("B");
    engine::SceneObject& child = world.createObject("Child", &a);
    // Looks for a difference and not for a step of one, so a change may move the version more than
    // once.
    const auto changes = [](auto&& change) {
        const std::uint64_t before = engine::SceneObject::hierarchyVersion();
        change();
        return engine::SceneObject::hierarchyVersion() != before;
    };
    EXPECT_TRUE(changes([&] { child.setParent(&b); }));
    EXPECT_TRUE(changes([&] { child.setParent(nullptr); }));
    EXPECT_TRUE(changes([&] { world.createObject("Grandchild", &b); }));
    // The frame step is part of the change because destroyed objects are removed at the end of a
    // frame.
    EXPECT_TRUE(changes([&] {
        world.destroy(b);
        world.step(0.02);
    }));
    EXPECT_FALSE(changes([&] { a.transform().setLocalPosition({1, 2, 3}); }));
    EXPECT_FALSE(changes([&] { child.setParent(nullptr); }));  // already a root

    const engine::Transform* chain[4] = {};
    child.setParent(&a);
    // The chain is written from the object itself up to its root and the count includes both:
    // Child, then A, gives 2.
    EXPECT_EQ(child.transform().ancestry(chain), 2);
    EXPECT_EQ(chain[0], &child.transform());
    EXPECT_EQ(chain[1], &a.transform());
    EXPECT_EQ(child.transform().ancestry(std::span(chain, 1)), 0);  // too deep for the room given
}
