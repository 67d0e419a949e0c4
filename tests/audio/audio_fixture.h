#pragma once
// A world with a silent audio system and a few plain clips; every test steps the clock, none sleeps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine::test {

inline constexpr double frame = 1.0 / 60.0;

inline AudioSettings silentAudio(int voices = 8) {
    AudioSettings settings;
    settings.backend = AudioBackendChoice::Silent;
    settings.voices = voices;
    settings.builtinSounds = false;
    return settings;
}

// A steady tone-free clip of the given length: 1000 samples a second of 0.5.
inline AudioClipRef plainClip(double seconds, const char* name = "plain") {
    return std::make_shared<AudioClip>(name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000 + 0.5), 0.5f));
}

class AudioWorld : public ::testing::Test {
protected:
    explicit AudioWorld(int voices = 8) : audio(world, silentAudio(voices)) {}

    AudioSource& makeSource(AudioClipRef clip = plainClip(1.0), const char* name = "Speaker") {
        SceneObject& object = world.createObject(name);
        auto& source = object.addComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) world.step(frame);
    }

    const SilentBackend& silent() { return dynamic_cast<const SilentBackend&>(audio.backend()); }

    World world;
    AudioSystem audio;
};

}  // namespace engine::test
