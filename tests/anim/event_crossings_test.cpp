/*
 * Checks which clip events a play head meets when it moves from one unwrapped time to another, and
 * in what order. The helper runs the collector on a fixed one-second clip and returns the
 * operation names for comparison. The start of a span counts only on request while its end always
 * counts, so consecutive steps neither drop nor repeat an event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/event_crossings.h"

namespace {

using engine::WrapMode;

engine::AnimationClip clipWithMarks() {
    engine::AnimationClip clip;
    clip.name = "marks";
    clip.length = 1.0f;
    // Marks sit on both ends because a loop seam is two events at one instant, the end of one pass
    // and the start of the next.
    clip.events = {{0.0f, "A0", {}}, {0.5f, "A5", {}}, {1.0f, "A1", {}}};
    return clip;
}

std::vector<std::string> crossed(WrapMode mode, double from, double to, bool includeFrom) {
    // Built on the first call and shared afterwards; the split-step test calls this helper 300
    // times.
    static const engine::AnimationClip clip = clipWithMarks();
    std::vector<const engine::AnimationEvent*> events;
    engine::collectEventCrossings(clip, mode, from, to, includeFrom, events);
    std::vector<std::string> names;
    for (const auto* e : events) names.push_back(e->operation);
    return names;
}

struct CrossingCase {
    const char* label;
    WrapMode mode;
    // A from greater than to means backward play.
    double from, to;
    bool includeFrom;
    std::vector<std::string> expected;
};

TEST(EventCrossings, FireOncePerCrossingTable) {
    // From 0.4 to 3.6 the middle mark is met at 0.5, 1.5, 2.5 and 3.5, and each of the seams at 1,
    // 2 and 3 adds A1 then A0, ten in all. Going backwards the seam order flips to A0, A1.
    // Ping-pong turns at 1.0 without a seam, so A1 fires once there.
    const CrossingCase cases[] = {
        {"start of play counts the start", WrapMode::Once, 0.0, 0.6, true, {"A0", "A5"}},
        {"a play head already past the start", WrapMode::Once, 0.0, 0.6, false, {"A5"}},
        {"landing on an event fires it", WrapMode::Once, 0.4, 0.5, false, {"A5"}},
        {"leaving that event does not fire it again", WrapMode::Once, 0.5, 0.6, false, {}},
        {"loop wrap: end, then start", WrapMode::Loop, 0.9, 1.1, false, {"A1", "A0"}},
        {"large step over three loops",
         WrapMode::Loop,
         0.4,
         3.6,
         false,
         {"A5", "A1", "A0", "A5", "A1", "A0", "A5", "A1", "A0", "A5"}},
        {"backwards across the start of a loop", WrapMode::Loop, 0.6, -0.6, false, {"A5", "A0", "A1", "A5"}},
        {"ping-pong meets its ends once", WrapMode::PingPong, 0.0, 2.0, true, {"A0", "A5", "A1", "A5", "A0"}},
        {"clamped play fires the end once", WrapMode::ClampForever, 0.9, 5.0, false, {"A1"}},
        {"standing still fires nothing", WrapMode::Loop, 0.5, 0.5, false, {}},
        {"a play head placed on an event fires it", WrapMode::Loop, 0.5, 0.5, true, {"A5"}},
    };
    for (const auto& c : cases) EXPECT_EQ(crossed(c.mode, c.from, c.to, c.includeFrom), c.expected) << c.label;
}

TEST(EventCrossings, SplitStepsFireLikeOneStep) {
    // Many small frames and one big frame over the same span see the same events.
    std::vector<std::string> stepped;
    for (int i = 0; i < 300; ++i) {
        // Each step starts on exactly the double where the last one ended. Only the first includes
        // its start; otherwise marks on a boundary would fire twice.
        const auto part = crossed(WrapMode::Loop, i / 100.0, (i + 1) / 100.0, i == 0);
        stepped.insert(stepped.end(), part.begin(), part.end());
    }
    EXPECT_EQ(stepped, crossed(WrapMode::Loop, 0.0, 3.0, true));
    // A0 at the start, then A5, A1 and A0 for each of three loops: 1 + 3 * 3 = 10. Landing on 3.0
    // already fires the A0 of the next loop.
    EXPECT_EQ(stepped.size(), 10u);
}

TEST(EventCrossings, TinyLoopOverHugeStepIsBounded) {
    engine::AnimationClip clip;
    clip.length = 0.001f;
    clip.events = {{0.0005f, "tick", {}}};
    std::vector<const engine::AnimationEvent*> events;
    // The span covers about 100000 loops with one event each. The collector caps the loops per
    // step, and the margin of one allows for a partial loop at either end.
    engine::collectEventCrossings(clip, WrapMode::Loop, 0.0, 100.0, false, events);
    EXPECT_GE(events.size(), static_cast<std::size_t>(engine::kMaxEventCyclesPerStep) - 1);
    EXPECT_LE(events.size(), static_cast<std::size_t>(engine::kMaxEventCyclesPerStep) + 1);
}

}  // namespace
