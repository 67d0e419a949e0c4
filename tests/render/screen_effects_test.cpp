/*
 * Exercises the screen effects on the CPU: colour curves are evaluated directly and through their
 * byte table, while the overlay and the frame counter write quads into a 2D draw list that the
 * tests inspect. An effect with nothing to show must leave the list empty. The counter keeps a
 * running average between calls, so its checks depend on the order of the samples.
 */
#include "engine/render/screen_effects.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/frame_time_counter.h"
#include "render_fixture.h"

namespace engine {
namespace {

TEST(ColorCorrection, CurvesAndSaturation) {
    ColorCorrectionCurves c;
    EXPECT_EQ(c.apply({0.3f, 0.6f, 0.9f, 1}), (Color{0.3f, 0.6f, 0.9f, 1}));  // empty curves change nothing
    c.redCurve = {{0, 0}, {0.5f, 1}, {1, 1}};
    // Between keys the value is interpolated, so 0.25 lies halfway to the key at 0.5 and gives
    // 0.5. An input of -1 lies before the first key and takes that key's value, 0.
    struct Case {
        float in, out;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {0.8f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& k : cases) EXPECT_NEAR(ColorCorrectionCurves::evaluate(c.redCurve, k.in), k.out, 1e-6f) << k.in;
    const auto table = c.lookupTable();
    EXPECT_EQ(table[0], 0);
    // The table holds 256 bytes per channel, red first, which is why green's entry for 64 sits at
    // 256 + 64.
    EXPECT_EQ(table[64], 128);       // red at 64/255 doubles
    EXPECT_EQ(table[256 + 64], 64);  // green untouched
    c.saturation = 0.0f;
    const Color grey = c.apply({0.25f, 0.5f, 0.0f, 1});
    EXPECT_NEAR(grey.r, grey.g, 1e-6f);
    EXPECT_NEAR(grey.g, grey.b, 1e-6f);
    // The curve runs before the saturation step: red 0.25 first becomes 0.5, and the grey is then
    // 0.299 * 0.5 + 0.587 * 0.5 = 0.443.
    EXPECT_NEAR(grey.r, 0.299f * 0.5f + 0.587f * 0.5f, 1e-5f);
}

TEST(ScreenOverlay, CoversTheScreenOnlyWhenSeen) {
    test::RenderWorld rw;
    rw.world.screen().width = 640;
    rw.world.screen().height = 480;
    ScreenOverlay& fade = rw.world.createObject("Fade").addComponent<ScreenOverlay>();
    DrawList2D list;
    fade.buildOverlay(list);
    EXPECT_TRUE(list.indices().empty());  // clear by default
    fade.color = {0, 0, 0, 0.5f};
    fade.buildOverlay(list);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[2].position, (Vec2{640, 480}));
    EXPECT_EQ(list.vertices()[0].color, fade.color);
}

TEST(FrameTimeCounter, ShowsSmoothedMillisecondsWhenToggled) {
    FrameTimeCounter counter;
    DrawList2D list;
    // Samples are taken in while the counter is hidden, so the text is ready at the first toggle:
    // 1/60 s is 16.7 ms, or 60 frames a second.
    counter.record(1.0 / 60.0);
    counter.buildOverlay(list);
    EXPECT_TRUE(list.indices().empty());
    counter.toggle();
    EXPECT_EQ(counter.text(), "16.7 60");
    counter.buildOverlay(list);
    EXPECT_FALSE(list.indices().empty());
    // A slow frame moves the average a little, not all the way.
    counter.record(0.1);
    EXPECT_GT(counter.smoothedSeconds(), 1.0 / 60.0);
    EXPECT_LT(counter.smoothedSeconds(), 0.03);
    counter.record(-1.0);  // nonsense is ignored
    EXPECT_GT(counter.smoothedSeconds(), 0.0);
}

TEST(FrameTimeCounter, SegmentDigits) {
    struct Case {
        const char* text;
        // Lit segments per character, a point counting as one more quad: "16.7" needs 2 + 6 + 1 +
        // 3 = 12 quads, hence 48 vertices.
        std::size_t quads;
    } cases[] = {{"8", 7}, {"1", 2}, {"0", 6}, {"7.", 4}, {"-", 1}, {" ", 0}, {"16.7", 2 + 6 + 1 + 3}};
    for (const Case& c : cases) {
        DrawList2D list;
        FrameTimeCounter::drawSegmentText(list, c.text, {0, 0}, 20, Color::white);
        EXPECT_EQ(list.vertices().size(), c.quads * 4) << c.text;
    }
}

}  // namespace
}  // namespace engine
