// The sound device back end on OpenAL Soft. Distance, panning and Doppler are mixed by the audio
// system, so every source is listener-relative with the distance model off: OpenAL only places a
// unit direction and plays at the given gain and rate.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Maps each voice number to one OpenAL source and keeps uploaded sample data per clip, so repeated
// sounds share a buffer. It owns the device and the context handed to it, and the context must
// stay current for its calls to work.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
        : device_(device), context_(context), sources_(std::move(sources)) {}

    ~OpenAlBackend() override {
        // OpenAL will not delete a buffer still attached to a source, so sources are detached and
        // deleted before the buffers. The context goes after both because those calls need it, and
        // the device closes last.
        for (const ALuint s : sources_) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        for (auto& [clip, entry] : buffers_) deleteBuffers(entry);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view name() const override { return "OpenAL Soft"; }
    int voiceCapacity() const override { return static_cast<int>(sources_.size()); }

    void start(int voice, const VoiceStart& start, const VoiceMix& mix) override {
        if (!start.clip || start.clip->sampleCount() == 0) return;
        const ALuint source = sources_.at(static_cast<std::size_t>(voice));
        // The buffer of a source can't be changed while it plays, so it is stopped first.
        alSourceStop(source);
        const ALuint buffer = bufferFor(start.clip, start.reversed);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
        apply(source, mix);
        const double length = start.clip->length();
        // A reversed buffer runs from the clip's end, so the place in it is mirrored: position 2
        // in a 3 s clip is 1 s into the reversed data.
        const double offset = std::clamp(start.reversed ? length - start.offset : start.offset, 0.0, length);
        // Set before playing, so the first thing heard is already at the right place.
        alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
        alSourcePlay(source);
        (void)alGetError();
    }

    // Leaves the buffer and offset alone; touching either would break up a sound that is running.
    void update(int voice, const VoiceMix& mix, bool loop) override {
        const ALuint source = sources_.at(static_cast<std::size_t>(voice));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        apply(source, mix);
    }

    void stop(int voice) override {
        const ALuint source = sources_.at(static_cast<std::size_t>(voice));
        alSourceStop(source);
        // Detaching lets the buffer be deleted later, once its clip is released.
        alSourcei(source, AL_BUFFER, 0);
        (void)alGetError();
    }

private:
    // The weak pointer does not keep the clip alive and tells when it has gone. A buffer id of 0
    // means that direction has not been uploaded yet.
    struct BufferEntry {
        std::weak_ptr<const AudioClip> clip;
        ALuint forward = 0;
        ALuint reversed = 0;
    };

    static void apply(ALuint source, const VoiceMix& mix) {
        alSourcef(source, AL_GAIN, std::max(0.0f, mix.gain));
        // OpenAL accepts only pitches above zero, hence the floor; backward play comes from the
        // reversed buffer and not from the rate.
        alSourcef(source, AL_PITCH, std::clamp(mix.pitch, 0.01f, 16.0f));
        // OpenAL looks down -Z; the engine looks down +Z.
        alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
    }

    static ALuint upload(const AudioClip& clip, bool reversed) {
        std::vector<ALshort> pcm(clip.sampleCount());
        const auto& samples = clip.samples();
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // Reversed, the first of four samples is read from index 3 and the last from index 0.
            const float s = samples[reversed ? pcm.size() - 1 - i : i];
            // Clamped before scaling, since 1.5 × 32767 would not fit in 16 bits; it becomes
            // 32767.
            pcm[i] = static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the data here, so the local vector can go when the function returns.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                     clip.sampleRate());
        return buffer;
    }

    static void deleteBuffers(BufferEntry& entry) {
        if (entry.forward) alDeleteBuffers(1, &entry.forward);
        if (entry.reversed) alDeleteBuffers(1, &entry.reversed);
        entry.forward = entry.reversed = 0;
    }

    ALuint bufferFor(const AudioClipRef& clip, bool reversed) {
        dropReleasedClips();
        // A clip seen for the first time gets an empty entry, whose weak pointer counts as
        // expired, so the branch below fills it in.
        BufferEntry& entry = buffers_[clip.get()];
        if (entry.clip.expired()) {
            deleteBuffers(entry);
            entry.clip = clip;
        }
        // A reference into the entry, so the id from an upload is kept for the next start in that
        // direction.
        ALuint& buffer = reversed ? entry.reversed : entry.forward;
        if (!buffer) buffer = upload(*clip, reversed);
        return buffer;
    }

    // A clip nobody holds any more cannot be playing, so its buffers can go.
    void dropReleasedClips() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                deleteBuffers(it->second);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> sources_;
    // Keyed by address, which a later clip may reuse once the first is gone. Dropping expired
    // entries before each lookup keeps such a clip from getting the old sound.
    std::unordered_map<const AudioClip*, BufferEntry> buffers_;
};

}  // namespace

// Returns null with the reason in error when any step fails, after undoing the steps before it.
// The context must be current before the first al call.
std::unique_ptr<AudioBackend> openDeviceBackend(int voices, std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no default sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device refused a context";
        return nullptr;
    }
    alDistanceModel(AL_NONE);
    std::vector<ALuint> sources;
    for (int i = 0; i < voices; ++i) {
        ALuint s = 0;
        // Made one at a time so a device with a lower limit still gives what it has: asked for 64
        // with room for 32, the back end reports 32 voices and AudioSystem builds its free list
        // from that.
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        sources.push_back(s);
    }
    // Also reached when no voices were asked for.
    if (sources.empty()) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device gave no voices";
        return nullptr;
    }
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    log(std::string("Audio: OpenAL Soft on \"") + (deviceName ? deviceName : "default device") + "\" with " +
        std::to_string(sources.size()) + " voices");
    return std::make_unique<OpenAlBackend>(device, context, std::move(sources));
}

// Falls back to the silent back end with a warning when no device opens, so callers get a back end
// either way.
std::unique_ptr<AudioBackend> makeAudioBackend(AudioBackendChoice choice, int voices) {
    if (choice == AudioBackendChoice::Device) {
        std::string error;
        if (auto device = openDeviceBackend(voices, error)) return device;
        logWarning("Audio: no sound device could be opened (" + error + "); playing silently");
    }
    return std::make_unique<SilentBackend>(voices);
}

}  // namespace engine
