#pragma once
// Where mixed voices go: a sound device, or nowhere. The audio system decides what plays, for how
// long and how loud; a back end only renders a fixed number of voices it is told about.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/math/vec.h"

namespace engine {

struct VoiceMix {
    float gain = 1.0f;
    float pitch = 1.0f;  // playback rate, above 0; reverse play is a reversed start
    // From the listener, in the listener's frame (+X right, +Y up, +Z ahead); zero is the centre.
    Vec3 direction{};
};

struct VoiceStart {
    AudioClipRef clip;
    double offset = 0;  // seconds into the clip as written, also when reversed
    bool loop = false;
    bool reversed = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    // Voices are numbered 0 .. capacity - 1.
    virtual int voiceCapacity() const = 0;
    virtual void start(int voice, const VoiceStart& start, const VoiceMix& mix) = 0;
    virtual void update(int voice, const VoiceMix& mix, bool loop) = 0;
    virtual void stop(int voice) = 0;
};

enum class AudioBackendChoice {
    Silent,
    Device,  // the default sound device; without one, one logged line and silent
};

// Null (and the reason in error) when no device can be opened.
std::unique_ptr<AudioBackend> openDeviceBackend(int voices, std::string& error);
// Logs one line when a device was wanted and none could be opened.
std::unique_ptr<AudioBackend> makeAudioBackend(AudioBackendChoice choice, int voices);

}  // namespace engine
