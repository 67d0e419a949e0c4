#pragma once
// Easing curves: how a tween's progress t (0 to 1) maps to the share of the way travelled.
// Every curve gives 0 at t = 0 and 1 at t = 1; back and elastic curves overshoot in between.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Fast at first, then settling: what a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

// t is clamped to [0, 1].
float ease(Ease curve, float t);

// "linear", "inQuad", "outExpo", "inOutBounce" …, as content and scripts write them.
std::string_view easeName(Ease curve);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace engine
