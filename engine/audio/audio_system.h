#pragma once
// The world's sound: the audio clock, every playing source, the listener, the mixer and the back end.
//
// Clock: it advances by the frame's unscaled time in beginFrame, before any game code runs, so the
// frame's hooks see sources that ended during the last frame as stopped. Time scale does not touch
// it: at scale 0 sounds keep playing, and pitch follows the time scale only where game code sets it.
// setPaused(true) holds every source (and its delayed start) but those with ignoreListenerPause;
// the clock itself keeps running, so scheduled times stay comparable with it.
//
// Mixing happens in layout, after the after-frame hooks, when objects have their final positions
// for the frame. Distance, panning and Doppler are worked out here, not by the device; the loudest
// playbacks get the back end's voices, and the rest go on silently (their time still runs).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world_system.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class AudioListener;
class AudioSource;
class World;

struct AudioSettings {
    // Silent unless asked: headless runs and tests never touch a sound device. The windowed game asks for Device.
    AudioBackendChoice backend = AudioBackendChoice::Silent;
    int voices = 64;  // sounds heard at once
    bool builtinSounds = true;
    // Sound files read at start-up when the folder exists (content/sounds/); empty for none.
    std::filesystem::path soundFolder;
};

class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& world, AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system joined to that world, or null.
    static AudioSystem* of(const World& world);

    // The audio clock in seconds: unscaled time since the system started.
    double time() const { return time_; }

    // Scales everything heard; 0 mutes all. Negative counts as 0.
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    AudioBackend& backend() { return *backend_; }
    // Playbacks holding a back-end voice after the last mix.
    int voicesInUse() const;
    // Sources with anything playing, paused or pending.
    std::size_t activeSourceCount() const { return active_.size(); }

    void beginFrame(World& world) override;
    void layout(World& world) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Listener {
        Vec3 position{};
        Quat toLocal = Quat::identity;  // world directions into the listener's frame
        Vec3 velocity{};
    };
    struct Mix;
    struct Candidate;

    void track(AudioSource& source);
    void untrack(AudioSource& source);
    void releaseVoice(int& voice);
    void advance(AudioSource& source, float seconds);
    Listener listenerState(float seconds);
    Mix mixFor(AudioSource& source, const Listener& listener, float seconds);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    double time_ = 0;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    std::vector<AudioSource*> active_;
    std::vector<AudioListener*> listeners_;  // last enabled counts
    std::vector<int> freeVoices_;
    std::vector<Candidate> heard_;  // kept between frames to spare the allocation
    Vec3 lastListenerPosition_{};
    bool hasListenerPosition_ = false;
};

}  // namespace engine
