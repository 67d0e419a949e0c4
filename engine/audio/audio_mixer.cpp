/*
 * Stores a decibel level per group name and converts it to linear gain only when groupGain is
 * called. Setting a level never creates a group, so addGroup has to come before setFloat.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/audio/attenuation.h"

namespace engine {

AudioMixer::AudioMixer() { addGroup("SFX"); }

void AudioMixer::addGroup(std::string name) { groups_.try_emplace(std::move(name), 0.0f); }

std::vector<std::string> AudioMixer::groups() const {
    std::vector<std::string> out;
    for (const auto& [name, db] : groups_) out.push_back(name);
    return out;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    const auto it = groups_.find(parameter);
    if (it == groups_.end()) return false;
    // NaN is stored as the floor, so getFloat then returns -80; other values are kept unclamped.
    it->second = std::isnan(decibels) ? silentDecibels : decibels;
    return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view parameter) const {
    const auto it = groups_.find(parameter);
    if (it == groups_.end()) return std::nullopt;
    return it->second;
}

float AudioMixer::groupGain(std::string_view group) const {
    const auto it = groups_.find(group);
    // A group at -20 dB gives 0.1.
    return it == groups_.end() ? 1.0f : decibelsToGain(it->second);
}

}  // namespace engine
