#pragma once
// A float curve over time: keyframes joined by cubic Hermite segments.
#include <limits>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key. An infinite slope on either
    // side of a segment holds the earlier key's value until the next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

inline constexpr float kSteppedTangent = std::numeric_limits<float>::infinity();

// How tangents are computed when a curve is built from bare (time, value) pairs.
enum class TangentMode {
    Smooth,    // each key's slope is the average of its neighbouring segments; end keys are flat
    Linear,    // each side takes the slope of its own segment: straight lines between keys
    Constant,  // steps: each key's value holds until the next key
    Flat,      // zero slopes: every segment eases in and out
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve constant(float timeStart, float timeEnd, float value);
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Eases in and out between the two values.
    static AnimationCurve smooth(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Keeps keys sorted by time; a key at an existing time replaces it.
    void addKey(const Keyframe& key);
    // Recomputes every key's tangents.
    void setTangents(TangentMode mode);

    // Before the first key the curve holds its first value, after the last key its last value.
    float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
