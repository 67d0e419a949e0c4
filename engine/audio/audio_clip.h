#pragma once
// A sound in memory (mono float samples at a sample rate) and the process-wide library of clips by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;  // mono, -1..1
};

// Clips are shared and immutable: sources and back ends hold them while they play.
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClipLibrary {
public:
    // Adds or replaces the clip of that name (a sound file may replace a built-in one).
    void add(AudioClipRef clip);
    // Null when there is no clip of that name.
    AudioClipRef find(std::string_view name) const;
    bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

private:
    std::map<std::string, AudioClipRef, std::less<>> clips_;
};

// The clips content names: the built-in synthesised ones and those loaded from sound files.
AudioClipLibrary& audioClips();

// Root mean square of the samples: 0 for silence or an empty clip.
float rootMeanSquare(const AudioClip& clip);

}  // namespace engine
