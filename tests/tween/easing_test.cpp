/*
 * Pins the easing curves to known values and checks how they map to names and back. One table
 * drives the first test: each row gives a curve and its values at a quarter and at half way, and
 * the loop adds the same end, clamping and name checks for each row. The second test fixes the
 * default curve and shows that a near miss of a name is refused.
 */
#include <gtest/gtest.h>

#include "engine/tween/easing.h"

namespace {

using engine::Ease;

struct EasingCase {
    Ease curve;
    float quarter;  // value at t = 0.25
    float half;     // value at t = 0.5
};

TEST(Easing, StartsAtZeroEndsAtOneAndPassesKnownPoints) {
    // For the quad rows at t = 0.25: In is 0.25² = 0.0625, Out is 1 - 0.75² = 0.4375, and InOut is
    // half of In at doubled progress, 0.5² / 2 = 0.125. The InOut rows of Back and Elastic do not
    // follow that halving.
    const std::vector<EasingCase> cases = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InQuart, 0.00390625f, 0.0625f},
        {Ease::OutQuart, 0.68359375f, 0.9375f},
        {Ease::InOutQuart, 0.03125f, 0.5f},
        {Ease::InQuint, 0.0009765625f, 0.03125f},
        {Ease::OutQuint, 0.7626953125f, 0.96875f},
        {Ease::InOutQuint, 0.015625f, 0.5f},
        {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::InExpo, 0.0055243f, 0.03125f},
        {Ease::OutExpo, 0.8232233f, 0.96875f},
        {Ease::InOutExpo, 0.015625f, 0.5f},
        {Ease::InCirc, 0.0317542f, 0.1339746f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f},
        {Ease::InOutCirc, 0.0669873f, 0.5f},
        {Ease::InBack, -0.0641366f, -0.0876975f},
        {Ease::OutBack, 0.8174097f, 1.0876975f},
        {Ease::InOutBack, -0.0996818f, 0.5f},
        {Ease::InElastic, -0.0055243f, -0.015625f},
        {Ease::OutElastic, 0.9116117f, 1.015625f},
        {Ease::InOutElastic, 0.0119694f, 0.5f},
        {Ease::InBounce, 0.0273438f, 0.234375f},
        {Ease::OutBounce, 0.4726563f, 0.765625f},
        {Ease::InOutBounce, 0.1171875f, 0.5f},
    };
    // Catches a curve added before InOutBounce without a row here; one added after it would not be
    // noticed.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(Ease::InOutBounce) + 1);
    for (const EasingCase& c : cases) {
        SCOPED_TRACE(std::string(engine::easeName(c.curve)));
        // The ends are compared exactly, without a tolerance. Progress is what gets clamped, not
        // the result: OutBack passes 1 at half way and still has to land on 1.
        EXPECT_EQ(engine::ease(c.curve, 0.0f), 0.0f);
        EXPECT_EQ(engine::ease(c.curve, 1.0f), 1.0f);
        EXPECT_NEAR(engine::ease(c.curve, 0.25f), c.quarter, 2e-5f);
        EXPECT_NEAR(engine::ease(c.curve, 0.5f), c.half, 2e-5f);
        // Progress outside 0..1 is held at the ends.
        EXPECT_EQ(engine::ease(c.curve, -0.5f), 0.0f);
        EXPECT_EQ(engine::ease(c.curve, 1.5f), 1.0f);
        EXPECT_EQ(engine::easeFromName(engine::easeName(c.curve)), c.curve);
    }
}

TEST(Easing, DefaultIsExponentialEaseOutAndUnknownNamesAreRefused) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutExpo);
    EXPECT_EQ(engine::easeFromName("outExpo"), Ease::OutExpo);
    EXPECT_FALSE(engine::easeFromName("easeOutExpo"));
    EXPECT_FALSE(engine::easeFromName(""));
}

}  // namespace
