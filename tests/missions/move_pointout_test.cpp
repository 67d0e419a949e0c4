// The bouncing marker: down 5 and back up, a quarter second each way, for as long as it lives.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "game/missions/move_pointout.h"
#include "game/missions/register_missions.h"

namespace {

TEST(MovePointout, BouncesBetweenItsHeightAndFiveBelowEveryHalfSecond) {
    game::registerMissionTypes();
    engine::World world;
    engine::SceneObject& marker = world.createObject("Marker");
    marker.setActive(false);
    marker.transform().setPosition({2, 10, 3});
    marker.addComponent<game::MovePointout>();
    marker.setActive(true);
    const auto y = [&] { return marker.transform().position().y; };
    float lowest = y(), highest = y();
    for (int frame = 1; frame <= 240; ++frame) {  // 4 s at 60 frames a second
        world.step(1.0 / 60.0);
        lowest = std::min(lowest, y());
        highest = std::max(highest, y());
        if (frame % 30 == 15) {
            EXPECT_NEAR(y(), 5.0f, 0.3f) << frame;  // each bottom
        } else if (frame % 30 == 0) {
            EXPECT_NEAR(y(), 10.0f, 0.3f) << frame;  // each top
        }
    }
    EXPECT_NEAR(lowest, 5.0f, 0.05f);
    EXPECT_NEAR(highest, 10.0f, 0.05f);
    EXPECT_FLOAT_EQ(marker.transform().position().x, 2.0f);
}

}  // namespace
