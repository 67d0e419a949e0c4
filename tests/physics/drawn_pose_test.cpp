// Drawing sees a moving body between its last two steps, so slow motion glides instead of
// stepping 10 times a second; the simulation keeps its own pose to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/drawn_poses.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

// Stands in for the window's drawing: reads the poses in the frame's drawing phase.
struct PoseCamera final : engine::WorldSystem {
    const engine::SceneObject* watched = nullptr;
    std::vector<float> drawnY;
    std::size_t moved = 0;
    void draw(engine::World& world) override {
        engine::DrawnPoses drawn(world);
        moved = drawn.count();
        drawnY.push_back(watched->transform().position().y);
    }
};

TEST(DrawnPoses, SlowMotionIsDrawnSmoothlyWhileTheSimulationSteps) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {0, 10, 0}, 0.5f);
    f.body(ball);
    engine::SceneObject& look = f.world.createObject("Look", &ball.object());  // drawn with its body
    look.transform().setLocalPosition({0, 0.25f, 0});
    PoseCamera camera;
    camera.watched = &look;
    f.world.addSystem(camera);
    f.step(10);  // falling already
    camera.drawnY.clear();
    f.world.clock().setTimeScale(0.2f);

    std::vector<float> simulatedY;
    for (int frame = 0; frame < 60; ++frame) {
        f.world.step(1.0 / 60.0);
        simulatedY.push_back(look.transform().position().y);
        EXPECT_EQ(look.transform().localPosition(), (Vec3{0, 0.25f, 0}));
    }
    f.world.removeSystem(camera);
    ASSERT_EQ(camera.drawnY.size(), simulatedY.size());
    EXPECT_EQ(camera.moved, 1u);

    int simulatedMoves = 0;
    for (std::size_t i = 1; i < simulatedY.size(); ++i)
        if (simulatedY[i] != simulatedY[i - 1]) ++simulatedMoves;
    EXPECT_LE(simulatedMoves, 11);  // a 50 Hz step at a fifth of the speed: 10 a second
    for (std::size_t i = 1; i < camera.drawnY.size(); ++i) {
        SCOPED_TRACE(i);
        const float fall = camera.drawnY[i - 1] - camera.drawnY[i];
        EXPECT_GT(fall, 0.0f);  // every frame shows the body lower
        if (i >= 2) {
            const float before = camera.drawnY[i - 2] - camera.drawnY[i - 1];
            EXPECT_LT(fall, before * 1.5f);  // and by about as much as the frame before
            EXPECT_GT(fall, before / 1.5f);
        }
        // One step behind the simulation at most, never ahead of it.
        EXPECT_GE(camera.drawnY[i] + 1e-5f, simulatedY[i]);
    }
}

TEST(DrawnPoses, ABodyMovedByHandSinceTheStepIsDrawnWhereItWasPut) {
    PhysicsFixture f;
    auto& ball = f.sphere("Ball", {0, 10, 0}, 0.5f);
    auto& rb = f.body(ball);
    f.step(5);
    f.world.step(0.01);  // half way to the next step
    ball.object().transform().setPosition({3, 4, 5});
    {
        engine::DrawnPoses drawn(f.world);
        EXPECT_EQ(drawn.count(), 0u);
        EXPECT_EQ(ball.object().transform().position(), (Vec3{3, 4, 5}));
    }
    f.step();
    rb.isKinematic = true;  // kinematic bodies follow their transform: drawn where they stand
    f.step();
    engine::DrawnPoses drawn(f.world);
    EXPECT_EQ(drawn.count(), 0u);
}

}  // namespace
}  // namespace physics_test
