// A crowd that cannot be rebuilt mid-frame (memory runs out) is said once and stops no frame.
#include <gtest/gtest.h>

#include <DetourAlloc.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "tests/nav/nav_world.h"

using namespace engine;

namespace {

bool starved = false;
void* starvingAlloc(std::size_t size, dtAllocHint) { return starved ? nullptr : std::malloc(size); }
void release(void* p) { std::free(p); }

// Counts the frames that reach the frame hooks.
struct FrameCounter : Component {
    int frames = 0;
    void onUpdate() override { ++frames; }
};

TEST(NavFailure, ACrowdThatCannotBeRebuiltInTheUpdateIsLoggedOnceAndTheFrameGoesOn) {
    registerNavTypes();
    dtAllocSetCustom(starvingAlloc, release);
    World world;
    NavSystem nav(world, NavCrowdSettings{1, 1.0f});
    nav.setNavMesh(navtest::sharedTestMesh());
    SceneObject& wall = world.createObject("wall");
    wall.transform().setPosition({10, 0, 10});
    auto& obstacle = wall.addComponent<NavMeshObstacle>();
    auto& counter = world.createObject("counter").addComponent<FrameCounter>();
    world.step(navtest::frame);
    ASSERT_EQ(nav.crowdCapacity(), 1);

    obstacle.size = {8, 1, 1};  // more circles than the crowd holds: it is rebuilt in the update
    starved = true;
    LogCapture log;
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(world.step(navtest::frame));
    starved = false;
    dtAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(counter.frames, 6);
    EXPECT_EQ(log.count("navigation: the crowd update failed (navigation: could not set up a crowd of 8); agents may "
                        "stand still"),
              1u)
        << testing::PrintToString(log.lines());
    // A new mesh brings the crowd back.
    nav.setNavMesh(navtest::sharedTestMesh());
    EXPECT_GE(nav.crowdCapacity(), 8);
}

}  // namespace
