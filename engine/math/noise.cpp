/*
 * Computes repeatable 2D gradient noise. Each coordinate is split into a cell number and a
 * fraction, the cell's four corners are hashed through a fixed table into gradients, and the
 * gradients' values at the point are blended by smoothed fractions. The table is a compile-time
 * constant, so calls share no changing state.
 */
#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A fixed shuffle of 0..255, made once from a fixed seed so the noise never changes between builds.
constexpr std::array<std::uint8_t, 256> makePermutation() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
    std::uint64_t state = 0x5EED5EED5EED5EEDull;
    // Each pass swaps entry i with one at 0..i, so the table keeps every value from 0 to 255
    // exactly once. Changing the seed or the mixing steps changes all noise output.
    for (int i = 255; i > 0; --i) {
        state += 0x9E3779B97F4A7C15ull;  // splitmix64
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        const auto j = static_cast<int>(z % static_cast<std::uint64_t>(i + 1));
        const std::uint8_t held = table[i];
        table[i] = table[j];
        table[j] = held;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kPermutation = makePermutation();

// The masks make the right-hand neighbour of cell 255 wrap to cell 0, which joins the pattern
// seamlessly where it repeats.
int hashCorner(int cellX, int cellY) { return kPermutation[(kPermutation[cellX & 255] + cellY) & 255]; }

// One of eight directions: the four axes and the four diagonals.
double gradient(int hash, double dx, double dy) {
    switch (hash & 7) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells meet without creases; 0.5 maps to
// 0.5.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double mix(double a, double b, double t) { return a + (b - a) * t; }

// Whole part modulo 256 (noise repeats anyway) and the fraction, without overflowing an int.
void splitCoordinate(double value, int& cell, double& fraction) {
    // floor keeps the fraction non-negative: -0.25 gives whole -1 and fraction 0.75, and the cell
    // wraps to 255.
    const double whole = std::floor(value);
    fraction = value - whole;
    double wrapped = std::fmod(whole, 256.0);
    if (wrapped < 0.0) wrapped += 256.0;
    cell = static_cast<int>(wrapped);
}

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    int cellX = 0;
    int cellY = 0;
    double fx = 0.0;
    double fy = 0.0;
    splitCoordinate(x, cellX, fx);
    splitCoordinate(y, cellY, fy);

    // Each corner receives the offset from itself to the point. On whole coordinates the first
    // offset is (0, 0) and both blend weights are 0, so the signed noise is 0.
    const double n00 = gradient(hashCorner(cellX, cellY), fx, fy);
    const double n10 = gradient(hashCorner(cellX + 1, cellY), fx - 1.0, fy);
    const double n01 = gradient(hashCorner(cellX, cellY + 1), fx, fy - 1.0);
    const double n11 = gradient(hashCorner(cellX + 1, cellY + 1), fx - 1.0, fy - 1.0);

    const double u = fade(fx);
    const double v = fade(fy);
    const double signedNoise = mix(mix(n00, n10, u), mix(n01, n11, u), v);
    // signedNoise stays within [-1, 1] for these gradients.
    const double value = 0.5 + 0.5 * signedNoise;
    return static_cast<float>(value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value));
}

}  // namespace engine
