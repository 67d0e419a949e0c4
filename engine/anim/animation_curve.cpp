/*
 * Keeps keyframes in time order and evaluates the curve between them. The constructor and addKey
 * uphold that order, setTangents derives slopes from neighbouring keys, and evaluate searches the
 * sorted keys for the segment around a time. Adding a key does not refresh any slopes, so call
 * setTangents again if they should follow the new neighbours.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool byTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    // Keys at the same time can get in through the constructor, which sorts but does not merge;
    // they give a slope of 0 instead of a division by zero.
    return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), byTime);
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    AnimationCurve curve({{timeStart, valueStart}, {timeEnd, valueEnd}});
    curve.setTangents(TangentMode::Linear);
    return curve;
}

AnimationCurve AnimationCurve::smooth(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

void AnimationCurve::addKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, byTime);
    if (at != keys_.end() && at->time == key.time)
        *at = key;
    else
        keys_.insert(at, key);
}

void AnimationCurve::setTangents(TangentMode mode) {
    const std::size_t n = keys_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Keyframe& k = keys_[i];
        const float before = i > 0 ? slope(keys_[i - 1], k) : 0.0f;
        const float after = i + 1 < n ? slope(k, keys_[i + 1]) : 0.0f;
        switch (mode) {
            case TangentMode::Smooth: {
                const bool inner = i > 0 && i + 1 < n;
                // With keys (0, 0), (1, 2) and (3, 2), the middle slope is (2 + 0) / 2 = 1.
                k.inTangent = k.outTangent = inner ? (before + after) * 0.5f : 0.0f;
                break;
            }
            case TangentMode::Linear:
                // An end key borrows the slope of its one segment for its outer side; a lone key
                // gets 0 on both.
                k.inTangent = i > 0 ? before : after;
                k.outTangent = i + 1 < n ? after : before;
                break;
            case TangentMode::Constant:
                k.inTangent = k.outTangent = kSteppedTangent;
                break;
            case TangentMode::Flat:
                k.inTangent = k.outTangent = 0.0f;
                break;
        }
    }
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // First key after `time`; the segment is [next - 1, next].
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns leave time strictly between the first and last key, so next is neither the
    // first key nor the end, and dt below is above zero.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Must come before the polynomial, which an infinite slope would turn into infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // The slopes are per second while s runs from 0 to 1, hence the factor dt. From 0 to 10 with
    // flat slopes, s = 0.25 gives h01 = 0.15625 and a result of 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
