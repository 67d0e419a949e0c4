/*
 * Keeps clips by name in one process-wide map and measures their level. Replacing a clip leaves
 * the old one alive for whoever still holds its shared pointer.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A rate below 1 becomes 1 because length() divides by it.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), samples_(std::move(samples)) {}

void AudioClipLibrary::add(AudioClipRef clip) {
    if (!clip) return;
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

AudioClipRef AudioClipLibrary::find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

// Created on the first call, so it is ready even for callers that run during static
// initialisation.
AudioClipLibrary& audioClips() {
    static AudioClipLibrary library;
    return library;
}

float rootMeanSquare(const AudioClip& clip) {
    if (clip.samples().empty()) return 0.0f;
    // Summed in double so that small squares are not lost in a long clip.
    double sum = 0;
    for (const float s : clip.samples()) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples().size())));
}

}  // namespace engine
