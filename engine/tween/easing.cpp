/*
 * Turns a tween's progress into eased progress, and converts curves to and from their text names.
 * ease() clamps its input, settles both ends exactly and then picks one formula, with small
 * helpers for the polynomial and bounce families. The in-out forms run an in curve over the first
 * half and an out curve over the second, meeting at 0.5. The name table is indexed by the enum's
 * numeric value, so the two must keep the same order.
 */
#include "engine/tween/easing.h"

#include <array>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Plain multiplication keeps the sign of a negative base, which OutBack relies on when it cubes t
// - 1.
float power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The in, out and in-out forms of a polynomial curve of degree n.
float polyIn(float t, int n) { return power(t, n); }
// The in curve turned end for end: for n = 2 and t = 0.25 it gives 1 - 0.75 * 0.75 = 0.4375.
float polyOut(float t, int n) { return 1.0f - power(1.0f - t, n); }
float polyInOut(float t, int n) {
    return t < 0.5f ? power(2.0f, n - 1) * power(t, n) : 1.0f - power(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas that touch 1 where they join. As n is d squared, the first reaches 1 at t = 1/d;
// the second, centred on 1.5/d, starts there at 0.25 + 0.75 = 1. Changing n, d or an offset alone
// opens a jump.
float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42 before rising.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

}  // namespace

float ease(Ease curve, float t) {
    t = clamp01(t);
    // The exponential and elastic forms only come near their ends; pin them there exactly.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InQuad: return polyIn(t, 2);
        case Ease::OutQuad: return polyOut(t, 2);
        case Ease::InOutQuad: return polyInOut(t, 2);
        case Ease::InCubic: return polyIn(t, 3);
        case Ease::OutCubic: return polyOut(t, 3);
        case Ease::InOutCubic: return polyInOut(t, 3);
        case Ease::InQuart: return polyIn(t, 4);
        case Ease::OutQuart: return polyOut(t, 4);
        case Ease::InOutQuart: return polyInOut(t, 4);
        case Ease::InQuint: return polyIn(t, 5);
        case Ease::OutQuint: return polyOut(t, 5);
        case Ease::InOutQuint: return polyInOut(t, 5);
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        // Just above t = 0 this is already about 2^-10, or 0.001, hence the tiny step up from the
        // pinned 0.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // The clamp on t keeps the value under the root from going negative in the circular
        // curves.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1.0f + (kBack + 1.0f) * power(t - 1.0f, 3) + kBack * power(t - 1.0f, 2);
        case Ease::InOutBack:
            return t < 0.5f ? (power(2.0f * t, 2) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                            : (power(2.0f * t - 2.0f, 2) * ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) + 2.0f) /
                                  2.0f;
        // The 10.75 sets the phase so that the curve lands on 1: at t = 1 the angle is -0.75 *
        // 2pi/3 = -pi/2, whose sine is -1.
        case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f +
                                  1.0f;
        case Ease::InBounce: return 1.0f - bounceOut(1.0f - t);
        case Ease::OutBounce: return bounceOut(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - bounceOut(1.0f - 2.0f * t)) / 2.0f : (1.0f + bounceOut(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is not a listed curve, which then behaves as linear.
    return t;
}

namespace {

constexpr std::array<std::string_view, 31> kNames = {
    "linear",    "inQuad",    "outQuad",    "inOutQuad",    "inCubic",  "outCubic",  "inOutCubic",  "inQuart",
    "outQuart",  "inOutQuart", "inQuint",   "outQuint",     "inOutQuint", "inSine",  "outSine",     "inOutSine",
    "inExpo",    "outExpo",   "inOutExpo",  "inCirc",       "outCirc",  "inOutCirc", "inBack",      "outBack",
    "inOutBack", "inElastic", "outElastic", "inOutElastic", "inBounce", "outBounce", "inOutBounce",
};
// Catches a missing or extra name when the last enumerator stays last, but not two names swapped.
static_assert(kNames.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1);

}  // namespace

// The index is not checked, so the curve must be a real enumerator.
std::string_view easeName(Ease curve) { return kNames[static_cast<std::size_t>(curve)]; }

// The match is exact and case-sensitive; an unknown name gives nothing rather than a default
// curve.
std::optional<Ease> easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
