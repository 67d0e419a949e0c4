/*
 * Supplies the sample-by-sample parts that sound makers chain together. Noise, filters,
 * oscillators and Strike each keep their own running state and move on by one step per call, so an
 * extra or skipped call shifts the timing of the sound. The free functions work on whole buffers:
 * silence makes one, mixInto adds layers, and normalize and fadeEdges finish it.
 */
#include "engine/audio/synth_kit.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

float Noise::next() {
    // From a non-zero state xorshift never reaches zero, and from zero it never leaves, which is
    // why the constructor replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
}

void LowPass::setCutoff(float cutoffHz, int sampleRate) {
    const float x = 2.0f * pi * cutoffHz / static_cast<float>(sampleRate);
    // 1000 Hz at 44100 gives x = 0.142 and a_ = 0.125. y_ is untouched, so the cutoff can move
    // mid-sound without a jump.
    a_ = std::clamp(x / (1.0f + x), 0.0f, 1.0f);
}

Resonator::Resonator(float frequencyHz, float decaySeconds, int sampleRate) {
    // r below 1 makes the ringing die away, to 1/e after decaySeconds; this needs a positive
    // decay.
    const float r = std::exp(-1.0f / (decaySeconds * static_cast<float>(sampleRate)));
    const float w = 2.0f * pi * frequencyHz / static_cast<float>(sampleRate);
    b1_ = 2.0f * r * std::cos(w);
    b2_ = -r * r;
    gain_ = 1.0f - r;
}

float Resonator::process(float x) {
    const float y = gain_ * x + b1_ * y1_ + b2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float Oscillator::advance(float frequencyHz) {
    const float p = phase_;
    phase_ += frequencyHz * step_;
    if (phase_ >= 1.0f || phase_ < 0.0f) phase_ -= std::floor(phase_);
    return p;
}

// A parabola with one correction step: within 0.1 % of a sine, and far cheaper per sample.
float Oscillator::sine(float frequencyHz) {
    const float p = advance(frequencyHz);
    const float x = p < 0.5f ? p : p - 1.0f;  // -0.5 .. 0.5 of a turn
    // A quarter turn, x = 0.25, gives y = 2 - 1 = 1, which the correction leaves at 1; an eighth
    // gives 0.75, corrected to 0.708.
    const float y = 8.0f * x - 16.0f * x * std::abs(x);
    return 0.225f * (y * std::abs(y) - y) + y;
}
float Oscillator::saw(float frequencyHz) { return 2.0f * advance(frequencyHz) - 1.0f; }
float Oscillator::square(float frequencyHz) { return advance(frequencyHz) < 0.5f ? 1.0f : -1.0f; }

Strike::Strike(float attackSeconds, float decaySeconds, int sampleRate, float delaySeconds)
    : delay_(static_cast<std::size_t>(std::max(0.0f, delaySeconds) * static_cast<float>(sampleRate))),
      attack_(static_cast<std::size_t>(std::max(0.0f, attackSeconds) * static_cast<float>(sampleRate))),
      factor_(std::exp(-1.0f / (std::max(1e-6f, decaySeconds) * static_cast<float>(sampleRate)))) {}

float Strike::next() {
    const std::size_t i = sample_++;
    if (i < delay_) return 0.0f;
    const std::size_t j = i - delay_;
    if (j < attack_) return static_cast<float>(j) / static_cast<float>(attack_);
    const float v = level_;
    level_ *= factor_;
    return v;
}

void Strike::restart() {
    delay_ = 0;
    sample_ = 0;
    level_ = 1.0f;
}

std::vector<float> silence(float seconds, int sampleRate) {
    return std::vector<float>(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate)), 0.0f);
}

void normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (const float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const float k = peak / loudest;
    for (float& s : samples) s *= k;
}

void fadeEdges(std::vector<float>& samples, int sampleRate, float fadeSeconds) {
    // Half the buffer at most, so the two ramps never overlap: 100 samples with a 132-sample fade
    // use 50.
    const std::size_t n = std::min(samples.size() / 2, static_cast<std::size_t>(fadeSeconds * static_cast<float>(sampleRate)));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= k;
        samples[samples.size() - 1 - i] *= k;
    }
}

void mixInto(std::vector<float>& target, const std::vector<float>& other, std::size_t offset, float gain) {
    for (std::size_t i = 0; i < other.size() && offset + i < target.size(); ++i) target[offset + i] += other[i] * gain;
}

}  // namespace engine::synth
