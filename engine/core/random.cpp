/*
 * Turns one stream of 64-bit words into integers, floats, yes/no draws and points. Every draw ends
 * in the virtual nextBits(), so replacing that one method scripts them all. The mappings use the
 * high bits of each word, and the point methods redraw until a sample fits. Results depend on how
 * many words were used before, so adding, dropping or reordering a draw changes everything after
 * it for the same seed.
 */
#include "engine/core/random.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// The state steps by an odd constant and the mixing is reversible, so successive outputs differ.
// The four words that reseed fills can therefore never all be zero.
std::uint64_t splitMix64(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The shift must lie in 1 to 63, since a shift by 64 bits is undefined.
constexpr std::uint64_t rotateLeft(std::uint64_t value, int shift) {
    return (value << shift) | (value >> (64 - shift));
}

// Rejection loops give up after this many tries. A real generator needs more with a probability far
// below one in 10^20; a scripted one pinned at a bound would otherwise loop for ever.
constexpr int kMaxRejections = 64;

}  // namespace

Random::Random(std::uint64_t seed) { reseed(seed); }

void Random::reseed(std::uint64_t seed) {
    std::uint64_t mixer = seed;
    for (std::uint64_t& word : state_) word = splitMix64(mixer);
}

void Random::setState(const State& state) {
    // An all-zero state would only ever produce zeros.
    if (state == State{}) {
        reseed(0);
        return;
    }
    state_ = state;
}

std::uint64_t Random::nextBits() {
    // xoshiro256**
    const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
    // Taken before state_[1] changes. The updates below build on each other, so their order is
    // part of the sequence.
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = rotateLeft(state_[3], 45);
    return result;
}

float Random::unitFromBits(std::uint64_t bits) {
    // Dividing by 2^24 - 1 rather than 2^24 is what makes exactly 1 reachable.
    constexpr float kTopOf24Bits = 16777215.0f;  // 2^24 - 1, exact in a float
    return static_cast<float>(bits >> 40) / kTopOf24Bits;
}

// The high half of a 64-bit product: top bits 0x80000000 with span 6 give 3.
std::uint32_t Random::scaleToSpan(std::uint64_t bits, std::uint32_t span) {
    return static_cast<std::uint32_t>(((bits >> 32) * span) >> 32);
}

std::uint32_t Random::below(std::uint32_t span) {
    // Multiply-and-shift, rejecting the few raw values that would favour the low results.
    std::uint64_t bits = nextBits();
    auto low = static_cast<std::uint32_t>((bits >> 32) * span);
    if (low < span) {
        // This is 2^32 mod span, through unsigned wrap-around. For span 6 it is 4: dropping 4 raw
        // values leaves 715827882 for each result. It is always below span, so the outer test
        // skips the division in most cases.
        const std::uint32_t threshold = static_cast<std::uint32_t>(0u - span) % span;
        for (int tries = 0; low < threshold && tries < kMaxRejections; ++tries) {
            bits = nextBits();
            low = static_cast<std::uint32_t>((bits >> 32) * span);
        }
    }
    return scaleToSpan(bits, span);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the difference can overflow an int: the full int range gives
    // 4294967295, which still fits 32 unsigned bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + below(span));
}

float Random::range(float min, float max) {
    const float t = value();
    const float result = min * (1.0f - t) + max * t;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    // The blend can round a hair outside the bounds; it never leaves them.
    return result < lo ? lo : (result > hi ? hi : result);
}

float Random::value() { return unitFromBits(nextBits()); }

bool Random::chance(float p) {
    // Drawn before the early returns, so later draws do not depend on p. The draw can be exactly
    // 1, which is why p >= 1 needs its own test.
    const float draw = value();
    if (p <= 0.0f) return false;
    if (p >= 1.0f) return true;
    return draw < p;
}

std::size_t Random::indexBelow(std::size_t count) {
    if (count == 0) return 0;
    // below() takes 32 bits, so larger counts are clamped rather than truncated.
    constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max();
    return below(static_cast<std::uint32_t>(count < kLargest ? count : kLargest));
}

Vec3 Random::pointInCube() {
    // Separate statements fix the order in which x, y and z use up the stream.
    const float x = range(-1.0f, 1.0f);
    const float y = range(-1.0f, 1.0f);
    const float z = range(-1.0f, 1.0f);
    return {x, y, z};
}

Vec3 Random::insideUnitSphere() {
    Vec3 point;
    for (int tries = 0; tries < kMaxRejections; ++tries) {
        point = pointInCube();
        if (point.sqrMagnitude() <= 1.0f) return point;
    }
    // Reached only when every try fell outside the sphere, so the length exceeds 1 and the
    // division is sound. A script of zeros ends here, with (-1, -1, -1) pulled back to the
    // surface.
    return point / std::sqrt(point.sqrMagnitude());
}

Vec2 Random::insideUnitCircle() {
    Vec2 point;
    for (int tries = 0; tries < kMaxRejections; ++tries) {
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        point = {x, y};
        if (point.sqrMagnitude() <= 1.0f) return point;
    }
    return point / std::sqrt(point.sqrMagnitude());
}

Vec3 Random::onUnitSphere() {
    // Points too near the centre are dropped: their direction is mostly rounding.
    constexpr float kMinLengthSquared = 1e-4f;
    Vec3 point;
    for (int tries = 0; tries < kMaxRejections; ++tries) {
        point = pointInCube();
        const float lengthSquared = point.sqrMagnitude();
        if (lengthSquared > kMinLengthSquared && lengthSquared <= 1.0f) return point / std::sqrt(lengthSquared);
    }
    const float lengthSquared = point.sqrMagnitude();
    // The last rejected point may be the centre itself, which has no direction, so up stands in.
    return lengthSquared > 0.0f ? point / std::sqrt(lengthSquared) : Vec3::up;
}

ScriptedRandom::ScriptedRandom(std::vector<std::uint64_t> words) : words_(std::move(words)) {}

// Reseeding or setting the state does not move the position in the script. The early return also
// avoids a remainder by zero.
std::uint64_t ScriptedRandom::nextBits() {
    if (words_.empty()) return 0;
    const std::uint64_t word = words_[next_];
    next_ = (next_ + 1) % words_.size();
    return word;
}

namespace {

Random* currentGlobal = nullptr;

Random& defaultGlobal() {
    static Random instance;
    return instance;
}

}  // namespace

// Resolved at each call, so a reference kept from before an override still names the earlier
// source.
Random& globalRandom() { return currentGlobal != nullptr ? *currentGlobal : defaultGlobal(); }

// The replacement is not owned and must outlive this object. Nested overrides must end in reverse
// order, as each restores the source it found.
GlobalRandomOverride::GlobalRandomOverride(Random& replacement) : previous_(currentGlobal) {
    currentGlobal = &replacement;
}

GlobalRandomOverride::~GlobalRandomOverride() { currentGlobal = previous_; }

}  // namespace engine
