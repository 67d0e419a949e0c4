#pragma once
// The back end for headless runs and machines without a sound device: it renders nothing but
// remembers what each voice was told, so tests can see the mix.
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
public:
    struct Voice {
        bool playing = false;
        VoiceStart start;
        VoiceMix mix;
    };

    explicit SilentBackend(int voices);
    std::string_view name() const override { return "silent"; }
    int voiceCapacity() const override { return static_cast<int>(voices_.size()); }
    void start(int voice, const VoiceStart& start, const VoiceMix& mix) override;
    void update(int voice, const VoiceMix& mix, bool loop) override;
    void stop(int voice) override;

    const Voice& voice(int index) const { return voices_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Voice> voices_;
};

}  // namespace engine
