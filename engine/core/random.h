#pragma once
// The seeded random source. Everything is integer arithmetic and IEEE basic operations on top of
// xoshiro256** (seeded through splitmix64), so one seed gives the same numbers on every platform and
// standard library. Not thread-safe: draw from the simulation thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace engine {

class Random {
public:
    using State = std::array<std::uint64_t, 4>;

    explicit Random(std::uint64_t seed = 0);
    virtual ~Random() = default;
    Random(const Random&) = default;
    Random& operator=(const Random&) = default;

    void reseed(std::uint64_t seed);
    // The whole generator state, for saving and replaying a run exactly.
    State state() const { return state_; }
    void setState(const State& state);

    // The raw stream every draw below is built from. Virtual so tests can script it.
    virtual std::uint64_t nextBits();

    // Uniform integer in [min, maxExclusive); min when maxExclusive <= min.
    int range(int min, int maxExclusive);
    // Uniform float between min and max, both ends reachable; the order of the bounds does not matter.
    float range(float min, float max);
    // Uniform float in [0, 1], both ends reachable.
    float value();
    // True with probability p: never for p <= 0, always for p >= 1. Always consumes one draw.
    bool chance(float p);

    // Uniform points; the sphere and disc include their boundary.
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    Vec3 onUnitSphere();

    // A uniformly chosen element, or nullptr (and no draw) when there is none.
    template <class T>
    const T* pick(std::span<const T> items) {
        if (items.empty()) return nullptr;
        return &items[indexBelow(items.size())];
    }
    template <class T, class Allocator>
    const T* pick(const std::vector<T, Allocator>& items) {
        return pick(std::span<const T>(items));
    }

    // Uniform index in [0, count); 0 when count is 0 (so check for empty first).
    std::size_t indexBelow(std::size_t count);

    // The mappings from raw bits, exposed so their edges can be checked exactly.
    // unitFromBits: the top 24 bits spread evenly over [0, 1]; all ones gives exactly 1.
    static float unitFromBits(std::uint64_t bits);
    // scaleToSpan: the top 32 bits scaled into [0, span); all ones gives span - 1.
    static std::uint32_t scaleToSpan(std::uint64_t bits, std::uint32_t span);

private:
    std::uint32_t below(std::uint32_t span);
    Vec3 pointInCube();

    State state_{};
};

// Replays a fixed list of raw words (cycling) instead of generated ones: {0} pins every draw at its
// minimum, {~0ull} at its maximum (top of a float range, maxExclusive - 1 of an int range).
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::vector<std::uint64_t> words);
    std::uint64_t nextBits() override;

private:
    std::vector<std::uint64_t> words_;
    std::size_t next_ = 0;
};

// The process-wide source headless runs seed; reseed it with globalRandom().reseed(seed).
Random& globalRandom();

// For tests: routes globalRandom() to another source while it lives.
class GlobalRandomOverride {
public:
    explicit GlobalRandomOverride(Random& replacement);
    ~GlobalRandomOverride();
    GlobalRandomOverride(const GlobalRandomOverride&) = delete;
    GlobalRandomOverride& operator=(const GlobalRandomOverride&) = delete;

private:
    Random* previous_;
};

}  // namespace engine
