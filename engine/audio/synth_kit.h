#pragma once
// Small building blocks for the built-in sounds: seeded noise, oscillators, filters, envelopes.
// Everything is plain arithmetic on a fixed seed, so a sound is the same on every run and machine.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::synth {

constexpr float pi = 3.14159265358979f;

// White noise in [-1, 1] from a xorshift generator: cheaper per sample than the game's random
// source, and separate from it so making sounds never shifts the game's random numbers.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next();
    // Uniform in [lo, hi].
    float range(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

class LowPass {
public:
    LowPass(float cutoffHz, int sampleRate) { setCutoff(cutoffHz, sampleRate); }
    void setCutoff(float cutoffHz, int sampleRate);
    float process(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

class HighPass {
public:
    HighPass(float cutoffHz, int sampleRate) : low_(cutoffHz, sampleRate) {}
    float process(float x) { return x - low_.process(x); }

private:
    LowPass low_;
};

// A two-pole resonator: rings at a frequency when struck, for wood, metal and glass.
class Resonator {
public:
    Resonator(float frequencyHz, float decaySeconds, int sampleRate);
    float process(float x);

private:
    float b1_, b2_, y1_ = 0.0f, y2_ = 0.0f, gain_;
};

// Phase accumulator, so a changing frequency sweeps smoothly.
class Oscillator {
public:
    explicit Oscillator(int sampleRate) : step_(1.0f / static_cast<float>(sampleRate)) {}
    float sine(float frequencyHz);
    float saw(float frequencyHz);
    float square(float frequencyHz);

private:
    float advance(float frequencyHz);
    float step_;
    float phase_ = 0.0f;  // 0..1
};

// An envelope, one sample per next(): silent for a delay, a straight attack to 1, then an
// exponential decay (1/e after decaySeconds). Multiplies instead of calling exp per sample.
class Strike {
public:
    Strike(float attackSeconds, float decaySeconds, int sampleRate, float delaySeconds = 0.0f);
    float next();
    // Starts over from the attack, with no delay.
    void restart();

private:
    std::size_t delay_;
    std::size_t attack_;
    std::size_t sample_ = 0;
    float level_ = 1.0f;
    float factor_;
};

// Sample count for a length in seconds.
std::vector<float> silence(float seconds, int sampleRate);
// Scales so the loudest sample is `peak`; silence stays silence.
void normalize(std::vector<float>& samples, float peak);
// Short fades at both ends so clips start and stop without a click.
void fadeEdges(std::vector<float>& samples, int sampleRate, float fadeSeconds = 0.003f);
// Adds `other` (scaled) from sample `offset` on, cutting what runs past the end.
void mixInto(std::vector<float>& target, const std::vector<float>& other, std::size_t offset, float gain = 1.0f);

}  // namespace engine::synth
