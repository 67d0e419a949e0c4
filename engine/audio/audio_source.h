#pragma once
// A sound emitter on a scene object. Its playback runs on the audio clock of the world's
// AudioSystem, so it starts, advances and ends the same with or without a sound device.
#include <string>
#include <vector>

#include "engine/audio/attenuation.h"
#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    // Playback rate; 2 plays an octave up in half the time, negative plays backwards, 0 holds.
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;  // 0: plain 2D (panStereo applies), 1: fully positional
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float dopplerLevel = 1.0f;
    float panStereo = 0.0f;  // -1 left .. 1 right
    bool mute = false;       // keeps playing (and its time runs) but is not heard
    bool playOnAwake = true;  // plays `clip` each time the source is enabled
    bool ignoreListenerPause = false;
    std::string output;  // mixer group ("SFX"); empty plays straight to the listener

    ~AudioSource() override;
    static void describe(TypeBuilder<AudioSource>& type);

    // Starts `clip` from the beginning (its end when pitch is negative); a null clip does nothing.
    void play();
    // Starts `clip` after this many seconds of the audio clock.
    void playDelayed(float seconds);
    // Starts `clip` when the audio clock reads audioTime (at once if that has passed).
    void playScheduled(double audioTime);
    // Ends the clip and every one-shot, and cancels a delayed start.
    void stop();
    void pause();
    void unPause();
    // Plays a clip once over whatever is playing, at volume × volumeScale; a null clip does nothing.
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);

    // True while the clip, a one-shot or a delayed start is under way; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the playing clip; 0 when none plays or it has not started.
    float time() const;
    void setTime(float seconds);
    // Seconds of `clip` at pitch 1; 0 without a clip.
    float clipLength() const;
    // The gain the last mix gave the clip (0 when silent or not playing), one-shots aside.
    float audibleVolume() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    struct Playback {
        AudioClipRef clip;
        double position = 0;   // seconds into the clip
        double startAt = 0;    // audio-clock time it begins, while pending
        float volumeScale = 1.0f;
        bool pending = false;
        bool oneShot = false;
        int voice = -1;
        bool voiceReversed = false;
        float gain = 0;
    };

    Playback start(const AudioClipRef& what) const;
    void attach();
    AudioSystem* system() const;

    std::vector<Playback> playing_;  // the clip first (when it plays), then one-shots
    bool hasMain_ = false;
    bool paused_ = false;
    AudioSystem* trackedBy_ = nullptr;
    Vec3 lastPosition_{};
    bool hasLastPosition_ = false;
};

}  // namespace engine
