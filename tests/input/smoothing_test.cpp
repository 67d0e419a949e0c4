/*
 * Checks how an axis turns the raw values of its sources into the smoothed value of getAxis().
 * Most tests drive an InputRig directly, setting a source and then calling update() with a chosen
 * time step, so the expected numbers can be worked out by hand. The last one goes through a whole
 * input world to show that smoothing doesn't follow the game's time scale.
 */
#include <gtest/gtest.h>

#include "engine/input/input_rig.h"
#include "input_fixture.h"

namespace input_test {
namespace {

struct SmoothingCase {
    const char* label;
    AxisSettings settings;
    std::vector<float> raw;       // the source value in each frame
    std::vector<float> smoothed;  // getAxis after each frame of 0.1 s
};

TEST(AxisSmoothing, MovesTowardRawAtSensitivityAndBackAtGravity) {
    // With frames of 0.1 s, sensitivity 3 moves the value by at most 0.3 a frame and gravity 5
    // brings it back by 0.5. On reversal from 0.6, the plain axis goes to 0.3, while the snapping
    // one drops to 0 first and reaches -0.3. Zero for both rates means no smoothing.
    const AxisSettings stick{AxisKind::Absolute, 3.0f, 5.0f, false};
    const AxisSettings snapping{AxisKind::Absolute, 3.0f, 5.0f, true};
    const AxisSettings direct{AxisKind::Absolute, 0.0f, 0.0f, false};
    const std::vector<SmoothingCase> cases = {
        {"rises at sensitivity and stops at raw", stick, {1, 1, 1, 1, 1}, {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}},
        {"falls at gravity", stick, {1, 1, 1, 1, 0, 0, 0}, {0.3f, 0.6f, 0.9f, 1.0f, 0.5f, 0.0f, 0.0f}},
        {"partial push", stick, {0.4f, 0.4f, 0.4f}, {0.3f, 0.4f, 0.4f}},
        {"reversal without snap glides through zero", stick, {1, 1, -1}, {0.3f, 0.6f, 0.3f}},
        {"reversal with snap starts from zero", snapping, {1, 1, -1}, {0.3f, 0.6f, -0.3f}},
        {"no smoothing follows at once", direct, {0.7f, -0.2f, 0}, {0.7f, -0.2f, 0.0f}},
    };
    for (const SmoothingCase& c : cases) {
        SCOPED_TRACE(c.label);
        InputRig rig;
        const AxisId axis = rig.addAxis("Stick", c.settings);
        for (std::size_t f = 0; f < c.raw.size(); ++f) {
            rig.beginFrame();
            rig.setAxis(axis, InputSource::Pad, c.raw[f]);
            rig.update(0.1f);
            EXPECT_NEAR(rig.getAxis("Stick"), c.smoothed[f], 1e-5f) << "frame " << f;
            EXPECT_FLOAT_EQ(rig.getAxisRaw("Stick"), c.raw[f]);
        }
    }
}

// The larger magnitude wins and keeps its sign; the sources are not added, which would give -0.5.
// The pad value is set only once and still counts after the touch returns to 0.
TEST(AxisSmoothing, StrongestSourceWinsOnAbsoluteAxes) {
    InputRig rig;
    const AxisId axis = rig.addAxis("Stick");
    rig.setAxis(axis, InputSource::Pad, 0.3f);
    rig.setAxis(axis, InputSource::Touch, -0.8f);
    rig.update(0.1f);
    EXPECT_FLOAT_EQ(rig.getAxisRaw("Stick"), -0.8f);
    rig.setAxis(axis, InputSource::Touch, 0.0f);
    rig.update(0.1f);
    EXPECT_FLOAT_EQ(rig.getAxisRaw("Stick"), 0.3f);
}

TEST(AxisSmoothing, KeepsWorkingWhileTheGameIsPaused) {
    InputWorld w;
    // With the time scale at 0, smoothing that used scaled time would never leave 0.
    w.world.clock().setTimeScale(0.0f);
    w.step({padAxis(PadAxis::LeftX, 1)});
    EXPECT_GT(w.rig().getAxis("Joystick Move X"), 0.0f);
    for (int i = 0; i < 20; ++i) w.step();
    EXPECT_FLOAT_EQ(w.rig().getAxis("Joystick Move X"), 1.0f);
}

}  // namespace
}  // namespace input_test
