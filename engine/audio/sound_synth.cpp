/*
 * Computes the built-in sounds sample by sample as float buffers. synthesise looks at which shape
 * the variant holds, runs the matching maker and returns its buffer with the rate it was made at;
 * synthesiseClip wraps that pair in a named clip. The usual pattern is to start from silence, add
 * noise, oscillators and filters shaped by Strike envelopes, then scale to a peak and soften the
 * edges. Generators are local to a call and seeded by constants or by the shape, so no state
 * passes between calls, but the order of draws within a maker is part of the sound.
 */
#include "engine/audio/sound_synth.h"

#include <cmath>

#include "engine/audio/synth_kit.h"

namespace engine {
namespace {

using namespace synth;
using Samples = std::vector<float>;

// A buffer must be played at the rate it was made with. Offsets such as effectsRate / 12 are whole
// sample counts: 44100 / 12 = 3675 samples, about 83 ms.
constexpr int effectsRate = 44100;
constexpr int voiceRate = 22050;
constexpr int stepRate = 22050;
constexpr int musicRate = 16000;  // low-passed loops: plenty, and cheap to make

float timeAt(std::size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }

// --- Shots and mechanisms ---

Samples shotSound(const GunshotShape& g) {
    Samples out = silence(g.seconds, effectsRate);
    Noise noise(g.seed);
    LowPass body(g.bodyCutoff, effectsRate);
    LowPass tail(g.bodyCutoff * 0.25f, effectsRate);
    Oscillator thump(effectsRate);
    Strike crackEnv(0.0005f, g.crackDecay, effectsRate), bodyEnv(0.001f, g.bodyDecay, effectsRate),
        tailEnv(0.01f, g.bodyDecay * 4.0f, effectsRate), sweep(0.0f, 0.04f, effectsRate), punchEnv(0.002f, 0.07f, effectsRate);
    for (float& sample : out) {
        const float n = noise.next();
        const float crack = n * crackEnv.next();
        const float bodyPart = body.process(n) * bodyEnv.next() * 1.6f;
        const float tailPart = tail.process(n) * tailEnv.next() * 0.9f;
        // sweep has no attack, so it starts at 1 and the punch falls from thumpHz towards half of
        // it: 120 Hz at first, about 82 Hz after 40 ms, 60 Hz in the end.
        const float punch = thump.sine(g.thumpHz * (0.5f + 0.5f * sweep.next())) * punchEnv.next() * g.thumpLevel;
        sample = crack + bodyPart + tailPart + punch;
    }
    normalize(out, 0.95f);
    fadeEdges(out, effectsRate);
    return out;
}

// A metallic click: a noise tick striking a few inharmonic resonances.
Samples metalClick(float seconds, float baseHz, float ring, std::uint32_t seed, float tickDecay = 0.002f) {
    Samples out = silence(seconds, effectsRate);
    Noise noise(seed);
    // Partials at 1, 1.73 and 2.41 times the base, the higher ones dying sooner: 2100 Hz also
    // rings at 3633 and 5061 Hz.
    Resonator a(baseHz, ring, effectsRate), b(baseHz * 1.73f, ring * 0.7f, effectsRate), c(baseHz * 2.41f, ring * 0.5f, effectsRate);
    Strike tick(0.0002f, tickDecay, effectsRate);
    for (float& sample : out) {
        const float x = noise.next() * tick.next();
        sample = x * 0.5f + a.process(x) * 6.0f + b.process(x) * 4.0f + c.process(x) * 3.0f;
    }
    return out;
}

Samples finish(Samples s, int rate, float peak = 0.9f) {
    // Scaling comes first; the fade can only lower samples, so none ends up above the peak.
    normalize(s, peak);
    fadeEdges(s, rate);
    return s;
}

Samples dryClick() { return finish(metalClick(0.09f, 2100.0f, 0.012f, 201), effectsRate, 0.7f); }

Samples magazineOut() {
    Samples out = silence(0.30f, effectsRate);
    mixInto(out, metalClick(0.10f, 900.0f, 0.02f, 211), 0);
    mixInto(out, metalClick(0.20f, 600.0f, 0.05f, 212, 0.006f), effectsRate / 12, 0.8f);
    return finish(out, effectsRate);
}

Samples magazineIn() {
    Samples out = silence(0.28f, effectsRate);
    mixInto(out, metalClick(0.08f, 700.0f, 0.015f, 221, 0.004f), 0, 0.6f);
    // Starts at 100 ms and lasts 200 ms in a 280 ms buffer: mixInto drops the last 20 ms and the
    // edge fade in finish softens the cut.
    mixInto(out, metalClick(0.20f, 1500.0f, 0.03f, 222), effectsRate / 10, 1.0f);
    return finish(out, effectsRate);
}

Samples boltSlide() {
    Samples out = silence(0.40f, effectsRate);
    mixInto(out, metalClick(0.12f, 1200.0f, 0.02f, 231), 0);
    // The slide: filtered scrape between the two clicks.
    Noise noise(232);
    LowPass scrape(3000.0f, effectsRate);
    // Runs from 25 ms to 167 ms, over the tail of the first click and ending before the second at
    // 200 ms.
    for (std::size_t i = effectsRate / 40; i < effectsRate / 6 && i < out.size(); ++i)
        out[i] += scrape.process(noise.next()) * 0.35f;
    mixInto(out, metalClick(0.20f, 1800.0f, 0.03f, 233), effectsRate / 5);
    return finish(out, effectsRate);
}

Samples shellBounce(int variant) {
    Samples out = silence(0.45f, effectsRate);
    Noise jitter(240 + static_cast<std::uint32_t>(variant));
    const float base = 3200.0f + 500.0f * static_cast<float>(variant);
    float at = 0.0f;
    float level = 1.0f;
    for (int bounce = 0; bounce < 4; ++bounce) {
        // Seeds step by 8 per variant and there are four bounces, so no two variants share a tick
        // seed: variant 1 uses 258 to 261, variant 2 uses 266 to 269.
        mixInto(out, metalClick(0.12f, base * jitter.range(0.95f, 1.05f), 0.03f, 250 + static_cast<std::uint32_t>(variant * 8 + bounce)),
                static_cast<std::size_t>(at * effectsRate), level);
        // The gaps shrink with the level: 70 to 110 ms, then 35 to 55, then about 18 to 28.
        at += jitter.range(0.07f, 0.11f) * level;
        level *= 0.5f;
    }
    return finish(out, effectsRate, 0.6f);
}

// --- Steps ---

Samples stepSound(StepShape shape) {
    // One generator supplies the variations, the noise and the placing of grains and bubbles, so
    // adding, removing or moving a draw changes what comes after it for the same seed.
    Noise noise(shape.seed);
    // Each variant differs a little in colour and length, as real steps do.
    shape.highCut *= noise.range(0.85f, 1.15f);
    shape.decay *= noise.range(0.85f, 1.2f);
    if (shape.toneHz > 0.0f) shape.toneHz *= noise.range(0.92f, 1.08f);
    Samples out = silence(shape.seconds, stepRate);
    HighPass low(shape.lowCut, stepRate);
    LowPass high(shape.highCut, stepRate);
    std::vector<Resonator> tone;
    if (shape.toneHz > 0.0f) {
        tone.emplace_back(shape.toneHz, shape.toneRing, stepRate);
        tone.emplace_back(shape.toneHz * 2.76f, shape.toneRing * 0.5f, stepRate);
    }
    // A heel then a quieter toe.
    const float toeAt = noise.range(0.03f, 0.05f);
    Strike heel(shape.attack, shape.decay, stepRate), toe(shape.attack, shape.decay * 0.8f, stepRate, toeAt);
    for (float& sample : out) {
        const float env = heel.next() + 0.5f * toe.next();
        // High-pass then low-pass leaves the band between lowCut and highCut. The envelope is
        // applied after the filters and before the resonators, which can therefore keep ringing
        // once the burst has faded.
        const float x = high.process(low.process(noise.next())) * env;
        float y = x;
        for (Resonator& r : tone) y += r.process(x) * shape.toneLevel;
        sample = y;
    }
    for (int g = 0; g < shape.grains; ++g) {
        const auto at = static_cast<std::size_t>(noise.range(0.0f, shape.seconds * 0.5f) * stepRate);
        Strike grain(0.0f, 20.0f / stepRate, stepRate);
        // A grain decays over 20 samples, so after 90 samples, about 4 ms, it is down to roughly
        // 1% and can stop.
        for (std::size_t i = 0; i < 90 && at + i < out.size(); ++i) out[at + i] += noise.next() * grain.next() * 0.4f;
    }
    if (shape.bubbles) {
        Oscillator bubble(stepRate);
        for (int b = 0; b < 3; ++b) {
            const auto at = static_cast<std::size_t>(noise.range(0.05f, 0.25f) * stepRate);
            const float hz = noise.range(500.0f, 1100.0f);
            Strike pop(0.0f, 0.012f, stepRate);
            // Each bubble lasts up to 882 samples (40 ms), its pitch rising by up to 32%: 500 Hz
            // ends near 660 Hz. In a short clip the bounds test drops whatever lies past the end.
            for (std::size_t i = 0; i < stepRate / 25 && at + i < out.size(); ++i)
                out[at + i] += bubble.sine(hz * (1.0f + 8.0f * timeAt(i, stepRate))) * pop.next() * 0.25f;
        }
    }
    return finish(out, stepRate, 0.8f);
}

// --- Voices: a buzzing source through a moving formant ---

Samples voice(const VoiceShape& v) {
    Samples out = silence(v.seconds, voiceRate);
    Noise noise(v.seed);
    Oscillator source(voiceRate), vibrato(voiceRate);
    LowPass formant(v.formantHz, voiceRate), second(v.formantHz * 2.2f, voiceRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i, voiceRate);
        const float k = t / v.seconds;
        // The pitch moves in a straight line, 200 Hz to 100 Hz passing 150 Hz half-way, and a
        // vibratoDepth of 0.05 swings it 5% either way.
        const float hz = (v.startHz + (v.endHz - v.startHz) * k) * (1.0f + v.vibratoDepth * vibrato.sine(v.vibratoHz));
        const float x = source.saw(hz) * (1.0f - v.breath) + noise.next() * v.breath;
        const float env = std::min(1.0f, t / v.attack) * std::min(1.0f, (v.seconds - t) / v.release);
        out[i] = (formant.process(x) + 0.4f * second.process(x)) * env;
    }
    return finish(out, voiceRate, 0.85f);
}

Samples blastSound() {
    Samples out = silence(2.2f, effectsRate);
    Noise noise(401);
    LowPass rumble(1200.0f, effectsRate);
    LowPass deep(200.0f, effectsRate);
    Oscillator boom(effectsRate);
    Strike darken(0.0f, 0.15f, effectsRate), blastEnv(0.003f, 0.45f, effectsRate), lowEnv(0.01f, 0.8f, effectsRate),
        sweep(0.0f, 0.08f, effectsRate), thumpEnv(0.004f, 0.35f, effectsRate), snap(0.0005f, 0.01f, effectsRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float closing = darken.next();
        // Falls from 4200 Hz towards 200 Hz, refreshed once in 64 samples (about 1.5 ms), which
        // saves a division per sample. i = 0 qualifies, so the cutoff given at construction shapes
        // no sample. darken advances outside the test to keep its decay in sample time.
        if (i % 64 == 0) rumble.setCutoff(200.0f + 4000.0f * closing, effectsRate);
        const float n = noise.next();
        const float blast = rumble.process(n) * blastEnv.next() * 1.5f;
        const float low = deep.process(n) * lowEnv.next() * 3.0f;
        const float thump = boom.sine(45.0f + 60.0f * sweep.next()) * thumpEnv.next();
        out[i] = blast + low + thump + n * snap.next() * 0.5f;
    }
    return finish(out, effectsRate, 0.98f);
}

// --- Interface ---

Samples tone(float seconds, float hz, float decay, std::uint32_t seed, float clickLevel) {
    Samples out = silence(seconds, effectsRate);
    Oscillator osc(effectsRate);
    Noise noise(seed);
    Strike ring(0.001f, decay, effectsRate), click(0.0002f, 0.0015f, effectsRate);
    for (float& sample : out) sample = osc.sine(hz) * ring.next() + noise.next() * click.next() * clickLevel;
    return out;
}

Samples clickSound() { return finish(tone(0.05f, 1500.0f, 0.008f, 501, 0.6f), effectsRate, 0.7f); }

Samples chimeSound() {
    Samples out = silence(0.14f, effectsRate);
    mixInto(out, tone(0.07f, 1318.5f, 0.02f, 511, 0.1f), 0);
    mixInto(out, tone(0.09f, 1760.0f, 0.03f, 512, 0.1f), effectsRate / 25);
    return finish(out, effectsRate, 0.6f);
}

Samples tickSound() {
    Samples out = silence(0.03f, effectsRate);
    Noise noise(521);
    HighPass bright(2500.0f, effectsRate);
    Strike tick(0.0003f, 0.004f, effectsRate);
    for (float& sample : out) sample = bright.process(noise.next()) * tick.next();
    return finish(out, effectsRate, 0.5f);
}

// --- Music: loops of whole bars, every note ending inside the loop so the seam is silent ---

float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Adds one note that fades to zero by its own end. Soft notes use two saws 0.4% apart, which at
// 220 Hz beat about 0.9 times a second, with 0.3 s in and 0.4 s out; the others are a square wave
// whose decay scales with the note length, closed by a 20 ms release. Samples past the buffer are
// dropped, not wrapped round to the start.
void addNote(Samples& out, float startSeconds, float seconds, float hz, float level, bool soft) {
    Oscillator osc(musicRate), detune(musicRate);
    Strike pluck(0.005f, seconds * 0.35f, musicRate);
    const auto begin = static_cast<std::size_t>(startSeconds * musicRate);
    const auto count = static_cast<std::size_t>(seconds * musicRate);
    for (std::size_t i = 0; i < count && begin + i < out.size(); ++i) {
        const float t = timeAt(i, musicRate);
        const float env = soft ? std::min(1.0f, t / 0.3f) * std::min(1.0f, (seconds - t) / 0.4f)
                               : pluck.next() * std::min(1.0f, (seconds - t) / 0.02f);
        const float x = soft ? 0.5f * (osc.saw(hz) + detune.saw(hz * 1.004f)) : osc.square(hz) * 0.6f;
        out[begin + i] += x * env * level;
    }
}

Samples calmLoop() {
    Samples out = silence(static_cast<float>(synthLoopSeconds), musicRate);
    // A slow minor progression, one chord every two seconds: Am, F, C, E.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {52, 56, 59}};
    // Four chords of 2 s fill the 8 s loop exactly; changing synthLoopSeconds alone would leave a
    // gap or cut notes.
    for (int c = 0; c < 4; ++c) {
        const float at = 2.0f * static_cast<float>(c);
        for (const int note : chords[c]) addNote(out, at, 2.0f, midiHz(note), 0.18f, true);
        addNote(out, at, 1.0f, midiHz(chords[c][0] - 12), 0.3f, false);
        addNote(out, at + 1.0f, 1.0f, midiHz(chords[c][0] - 12), 0.22f, false);
    }
    LowPass warm(1800.0f, musicRate);
    for (float& s : out) s = warm.process(s);
    // No fadeEdges is needed: the notes at both ends already start and finish at zero.
    normalize(out, 0.7f);
    return out;
}

Samples pulseLoop() {
    Samples out = silence(static_cast<float>(synthLoopSeconds), musicRate);
    // 120 beats a minute: a pulsing bass, a tense drone and ticking hats.
    const float beat = 0.5f;
    const int bass[4] = {45, 45, 46, 44};
    // Sixteen beats of 0.5 s make 8 s, and b / 4 holds each bass note for four beats. The low hit
    // lasts 0.225 s and its octave follows at 0.25 s, so the two do not overlap.
    for (int b = 0; b < 16; ++b) {
        const float at = beat * static_cast<float>(b);
        addNote(out, at, beat * 0.45f, midiHz(bass[b / 4] - 12), 0.45f, false);
        addNote(out, at + beat * 0.5f, beat * 0.4f, midiHz(bass[b / 4]), 0.25f, false);
    }
    addNote(out, 0.0f, 4.0f, midiHz(57), 0.12f, true);
    addNote(out, 4.0f, 4.0f, midiHz(58), 0.12f, true);
    Noise noise(601);
    HighPass hat(6000.0f, musicRate);
    Strike tick(0.0f, 0.012f, musicRate);
    const auto eighth = static_cast<std::size_t>(beat * 0.5f * musicRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % eighth == 0) tick.restart();
        out[i] += hat.process(noise.next()) * tick.next() * 0.25f;
    }
    normalize(out, 0.7f);
    // The hat at sample 0 has no attack and would click at the seam; 2 ms here is a ramp of 32
    // samples.
    fadeEdges(out, musicRate, 0.002f);
    return out;
}

Samples preset(const PresetShape& p) {
    switch (p.preset) {
        case SynthPreset::DryClick: return dryClick();
        case SynthPreset::MagazineOut: return magazineOut();
        case SynthPreset::MagazineIn: return magazineIn();
        case SynthPreset::BoltSlide: return boltSlide();
        case SynthPreset::ShellBounce: return shellBounce(p.variant);
        case SynthPreset::Blast: return blastSound();
        case SynthPreset::Click: return clickSound();
        case SynthPreset::Chime: return chimeSound();
        case SynthPreset::Tick: return tickSound();
        case SynthPreset::CalmLoop: return calmLoop();
        case SynthPreset::PulseLoop: return pulseLoop();
    }
    // Reached only by a value outside the enum; the caller then gets a sound with no samples.
    return {};
}

// Must give the rate the preset's maker used: a loop made at 16000 but labelled 44100 would play
// about 2.8 times too fast.
int presetRate(SynthPreset p) {
    return p == SynthPreset::CalmLoop || p == SynthPreset::PulseLoop ? musicRate : effectsRate;
}

}  // namespace

SynthSound synthesise(const SoundShape& shape) {
    if (const auto* g = std::get_if<GunshotShape>(&shape)) return {effectsRate, shotSound(*g)};
    if (const auto* s = std::get_if<StepShape>(&shape)) return {stepRate, stepSound(*s)};
    if (const auto* v = std::get_if<VoiceShape>(&shape)) return {voiceRate, voice(*v)};
    const auto& p = std::get<PresetShape>(shape);
    return {presetRate(p.preset), preset(p)};
}

AudioClipRef synthesiseClip(std::string name, const SoundShape& shape) {
    SynthSound sound = synthesise(shape);
    return std::make_shared<AudioClip>(std::move(name), sound.sampleRate, std::move(sound.samples));
}

}  // namespace engine
