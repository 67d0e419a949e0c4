#pragma once
// The synthesiser of the built-in sounds: each kind of sound from a few numbers, the same on
// every run and machine. What to make, and under which names, is told by a table of recipes.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// A shot: a bright crack over a coloured noise body and a low punch swept down.
struct GunshotShape {
    float seconds;
    float crackDecay;  // bright initial crack
    float bodyCutoff;  // noise body colour, Hz
    float bodyDecay;
    float thumpHz;     // low punch, swept down
    float thumpLevel;
    std::uint32_t seed;
};

// A step on a surface: filtered noise, heel then toe, with an optional struck resonance, grains
// of crunch and bubbles. Each seed gives a slightly different step.
struct StepShape {
    float seconds;
    float lowCut;   // high-pass, Hz
    float highCut;  // low-pass, Hz
    float attack;
    float decay;
    float toneHz;   // resonance struck by the step; 0 for none
    float toneRing;
    float toneLevel;
    int grains;     // extra crunch clicks
    bool bubbles;   // a splash
    std::uint32_t seed;
};

// A voice: a buzzing source, its pitch gliding, through a formant.
struct VoiceShape {
    float seconds;
    float startHz, endHz;
    float vibratoHz, vibratoDepth;
    float formantHz;
    float breath;  // noise mixed into the source
    float attack, release;
    std::uint32_t seed;
};

// Sounds made whole from a fixed recipe of the synthesiser's own.
enum class SynthPreset {
    DryClick,      // a hammer falling on nothing
    MagazineOut,   // two metal clicks, the second duller
    MagazineIn,    // a soft click, then a firm one
    BoltSlide,     // click, scrape, click
    ShellBounce,   // a small case bouncing on a hard floor; variants 1.. differ in pitch and rhythm
    Blast,         // a long low explosion
    Click,         // a short bright interface click
    Chime,         // two rising tones
    Tick,          // a typewriter tick
    CalmLoop,      // a slow minor chord progression, synthLoopSeconds long
    PulseLoop,     // a tense pulsing bass and hats, synthLoopSeconds long
};

struct PresetShape {
    SynthPreset preset;
    int variant = 1;
};

using SoundShape = std::variant<GunshotShape, StepShape, VoiceShape, PresetShape>;

// The music loops are whole bars of this length, every note ending inside, so the seam is silent.
inline constexpr double synthLoopSeconds = 8.0;

struct SynthSound {
    int sampleRate;
    std::vector<float> samples;
};

SynthSound synthesise(const SoundShape& shape);
AudioClipRef synthesiseClip(std::string name, const SoundShape& shape);

}  // namespace engine
