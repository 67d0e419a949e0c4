/*
 * Pins down how the engine's random source turns 64-bit words into numbers, vectors and picks.
 * Fixed seeds make the statistical checks repeatable, while ScriptedRandom feeds chosen words so
 * that the ends of a mapping can be tested exactly. Replay tests compare whole sequences from
 * drawMixed, which advances the generator it is given, so two runs match only if they start from
 * the same state. The last test works on the shared global source and reseeds it before comparing.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// The largest 64-bit word, which pushes a mapping to the top of its output range.
constexpr std::uint64_t kAllOnes = ~0ull;

// A mix of every kind of draw, so any drift in any mapping shows up.
std::vector<double> drawMixed(Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
        out.push_back(random.range(0, 100));
        out.push_back(random.range(-2.5f, 7.5f));
        out.push_back(random.value());
        out.push_back(random.chance(0.3f) ? 1.0 : 0.0);
        // The weights 1, 10 and 100 fold three coordinates into one number while keeping their
        // order significant, so swapped axes would normally change the result.
        const Vec3 p = random.insideUnitSphere();
        out.push_back(p.x + 10 * p.y + 100 * p.z);
    }
    return out;
}

TEST(Random, GeneratorMatchesTheReferenceAlgorithms) {
    // splitmix64 seeding (its first word from seed 0 is the published 0xe220a8397b1dcdaf) ...
    const Random seeded(0);
    EXPECT_EQ(seeded.state()[0], 0xe220a8397b1dcdafull);
    EXPECT_EQ(seeded.state()[3], 0xf88bb8a8724c81ecull);
    // ... and xoshiro256** from the state {1, 2, 3, 4}.
    Random random;
    // The first output depends on the second word: 2 * 5 = 10, rotated left by 7 gives 1280, times
    // 9 gives 11520. The state step then turns that word into 0, hence the second output of 0.
    random.setState({1, 2, 3, 4});
    EXPECT_EQ(random.nextBits(), 11520ull);
    EXPECT_EQ(random.nextBits(), 0ull);
    EXPECT_EQ(random.nextBits(), 1509978240ull);
    EXPECT_EQ(random.nextBits(), 1215971899390074240ull);
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    const std::vector<double> first = drawMixed(a);
    EXPECT_EQ(first, drawMixed(b));
    EXPECT_NE(first, drawMixed(other));
    // By now a is far into its sequence, so a match also shows that reseeding discards the old
    // position.
    a.reseed(1234);
    EXPECT_EQ(drawMixed(a), first);
}

TEST(Random, SavedStateReplaysExactly) {
    Random random(99);
    // One draw moves the state off its seeded start, so the save is taken in mid-sequence.
    random.range(0, 10);
    const Random::State saved = random.state();
    const std::vector<double> expected = drawMixed(random);
    random.setState(saved);
    EXPECT_EQ(drawMixed(random), expected);
    // An all-zero state would stick at zero; it is replaced by a working one.
    random.setState({0, 0, 0, 0});
    // A single 0 is a legitimate output, as the state {1, 2, 3, 4} shows, so two draws are
    // combined and only one has to be nonzero.
    EXPECT_NE(random.nextBits() | random.nextBits(), 0ull);
}

TEST(Random, RawMappingsHitTheirEdgesExactly) {
    EXPECT_EQ(Random::unitFromBits(0), 0.0f);
    EXPECT_EQ(Random::unitFromBits(kAllOnes), 1.0f);
    // Subtracting 2^40 leaves a fraction of about 1 - 2^-24, one float step below 1, so the
    // mapping must still tell it from the top.
    EXPECT_LT(Random::unitFromBits(kAllOnes - (1ull << 40)), 1.0f);
    EXPECT_EQ(Random::scaleToSpan(0, 100), 0u);
    EXPECT_EQ(Random::scaleToSpan(kAllOnes, 100), 99u);
    EXPECT_EQ(Random::scaleToSpan(kAllOnes, 1), 0u);
    // The word acts as a fraction of 2^64: 2^63 is one half, and half of 100 is 50. All ones gives
    // just under 100, which truncates to 99.
    EXPECT_EQ(Random::scaleToSpan(1ull << 63, 100), 50u);
}

TEST(Random, PinnedAtTheTopIntegerTopIsExcludedFloatTopIsReached) {
    ScriptedRandom top({kAllOnes});
    EXPECT_EQ(top.range(0, 10), 9);
    EXPECT_EQ(top.range(-100, 101), 100);
    // Equality is exact on purpose: computing low + t * (high - low) in floats can miss the upper
    // bound by a rounding step.
    EXPECT_EQ(top.range(-0.1f, 0.3f), 0.3f);
    EXPECT_EQ(top.range(0.5f, 0.75f), 0.75f);
    EXPECT_EQ(top.value(), 1.0f);
    // value() is 1 here, so a bare value() < p would fail for certainty; at the bottom, value() <=
    // p would wrongly accept probability 0.
    EXPECT_TRUE(top.chance(1.0f));
    EXPECT_FALSE(top.chance(0.999f));

    ScriptedRandom bottom({0});
    EXPECT_EQ(bottom.range(0, 10), 0);
    EXPECT_EQ(bottom.range(-100, 101), -100);
    EXPECT_EQ(bottom.range(-0.1f, 0.3f), -0.1f);
    EXPECT_EQ(bottom.value(), 0.0f);
    EXPECT_FALSE(bottom.chance(0.0f));
    EXPECT_TRUE(bottom.chance(0.001f));
}

TEST(Random, IntegerRangeEdges) {
    Random random(7);
    // An empty or reversed integer range yields its first argument.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int value = random.range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++seen[static_cast<std::size_t>(value)];
    }
    for (const int count : seen) EXPECT_GT(count, 800);
    for (int i = 0; i < 1000; ++i) {
        // This span is 2^32 - 1, too wide for a signed int, so subtracting the bounds as ints
        // would overflow.
        const int value = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
    }
}

TEST(Random, IntegerRangeIsUniform) {
    Random random(42);
    std::array<int, 10> counts{};
    for (int i = 0; i < 100000; ++i) ++counts[static_cast<std::size_t>(random.range(0, 10))];
    // Each bucket expects 10000 hits with a standard deviation near 95, so the 500 margin is about
    // five deviations.
    for (const int count : counts) {
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
}

TEST(Random, FloatDrawsStayInTheirRange) {
    Random random(3);
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = random.range(0.94f, 1.0f);
        ASSERT_GE(r, 0.94f);
        ASSERT_LE(r, 1.0f);
        // Reversed bounds still give a value between them.
        const float reversed = random.range(-2.0f, -3.0f);
        ASSERT_GE(reversed, -3.0f);
        ASSERT_LE(reversed, -2.0f);
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Random, ChanceUsesOneDrawWhateverTheProbability) {
    Random a(5);
    Random b(5);
    // Probability 0 could be answered without drawing, but that would shift all later results.
    // Equal next words show that both calls consumed the same amount.
    a.chance(0.0f);
    b.chance(0.5f);
    EXPECT_EQ(a.nextBits(), b.nextBits());
    Random c(6);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += c.chance(0.2f) ? 1 : 0;
    EXPECT_NEAR(hits, 2000, 200);
}

TEST(Random, GeometricDraws) {
    Random random(11);
    bool reachedNearSurface = false;
    for (int i = 0; i < 5000; ++i) {
        const Vec3 inside = random.insideUnitSphere();
        ASSERT_LE(inside.sqrMagnitude(), 1.0f);
        // A squared length above 0.95 means a radius above about 0.975; a uniform ball has roughly
        // 7% of its volume there, so 5000 draws should reach it.
        reachedNearSurface = reachedNearSurface || inside.sqrMagnitude() > 0.95f;
        const Vec2 disc = random.insideUnitCircle();
        ASSERT_LE(disc.sqrMagnitude(), 1.0f);
        const Vec3 surface = random.onUnitSphere();
        ASSERT_NEAR(surface.magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(reachedNearSurface);
}

TEST(Random, GeometricDrawsTerminateOnPinnedSources) {
    // A repeated word would trap a loop that redraws rejected points: the corner (-1, -1, -1) has
    // squared length 3 and would come up again each time.
    for (const std::uint64_t word : {std::uint64_t{0}, kAllOnes}) {
        ScriptedRandom pinned({word});
        EXPECT_LE(pinned.insideUnitSphere().sqrMagnitude(), 1.0f + 1e-6f);
        EXPECT_LE(pinned.insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(pinned.onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
    ScriptedRandom centre({1ull << 63});  // every coordinate lands on 0
    // The centre has no direction to normalize, yet the result must still have length 1.
    EXPECT_NEAR(centre.onUnitSphere().magnitude(), 1.0f, 1e-5f);
}

TEST(Random, PickIsSafeOnEmptyAndCoversEveryElement) {
    Random random(8);
    const std::vector<int> empty;
    EXPECT_EQ(random.pick(empty), nullptr);
    EXPECT_EQ(random.pick(std::span<const int>()), nullptr);
    const std::vector<int> one{42};
    ASSERT_NE(random.pick(one), nullptr);
    EXPECT_EQ(*random.pick(one), 42);
    const std::vector<int> items{1, 2, 3, 4};
    std::array<bool, 4> seen{};
    for (int i = 0; i < 200; ++i) seen[static_cast<std::size_t>(*random.pick(items) - 1)] = true;
    for (const bool s : seen) EXPECT_TRUE(s);
    // The 0 returned here is not a valid index into an empty container, so emptiness has to be
    // checked separately.
    EXPECT_EQ(random.indexBelow(0), 0u);
}

TEST(Random, GlobalSourceReseedsAndCanBeOverridden) {
    globalRandom().reseed(77);
    Random fresh(77);
    EXPECT_EQ(drawMixed(globalRandom()), drawMixed(fresh));
    {
        ScriptedRandom top({kAllOnes});
        // Declared after top, the override is destroyed first and never outlives the source it was
        // given.
        const GlobalRandomOverride useTop(top);
        EXPECT_EQ(globalRandom().range(0, 100), 99);
    }
    globalRandom().reseed(77);
    Random again(77);
    EXPECT_EQ(globalRandom().nextBits(), again.nextBits());
}

}  // namespace
}  // namespace engine
