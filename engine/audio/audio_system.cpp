/*
 * Runs the audio clock and shares a fixed set of back-end voices among the playbacks. Each frame
 * beginFrame moves the clock and every playback's position and drops what has ended; layout then
 * works out gain, rate and direction and hands voices to the loudest. A voice number is either in
 * freeVoices_ or held by one playback, and releaseVoice is the way back to the pool. Sources and
 * listeners are held as plain pointers, so each side clears its link to the other when it goes.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/builtin_sounds.h"
#include "engine/audio/register_audio.h"
#include "engine/audio/sound_files.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Half a sample at 48 kHz: a playback within this of its end has ended, so float frame times
// that sum to a hair under the length do not leave a clip playing one frame too long.
constexpr double endTolerance = 1e-5;
// In metres per second, so Doppler takes one world unit as one metre.
constexpr float speedOfSound = 343.0f;

}  // namespace

// Worked out once per source and shared by its playbacks, which differ only in volume scale.
struct AudioSystem::Mix {
    float gain = 0;       // before a playback's own volume scale
    float rateFactor = 1;  // Doppler
    Vec3 direction{};
};

// Points into a source's playing_ vector, so it holds only while no list changes; layout refills
// these each time.
struct AudioSystem::Candidate {
    AudioSource::Playback* playback;
    VoiceMix mix;
    bool loop;
};

AudioSystem::AudioSystem(World& world, AudioSettings settings) : world_(world) {
    registerAudioTypes();
    if (settings.builtinSounds) ensureBuiltinSounds();
    if (!settings.soundFolder.empty()) {
        const std::size_t loaded = loadSoundFolder(settings.soundFolder, audioClips());
        if (loaded > 0) log("Audio: " + std::to_string(loaded) + " sound files from \"" + settings.soundFolder.string() + "\"");
    }
    backend_ = makeAudioBackend(settings.backend, std::max(0, settings.voices));
    // Pushed from the highest down because voices are taken from the back: with 4 voices the list
    // is 3, 2, 1, 0 and voice 0 goes out first.
    for (int v = backend_->voiceCapacity() - 1; v >= 0; --v) freeVoices_.push_back(v);
    world_.addService(*this);
    world_.addSystem(*this);
    // Picks up listeners that were enabled before this system existed.
    for (AudioListener* l : world_.findComponents<AudioListener>())
        if (l->isActiveAndEnabled()) addListener(*l);
}

AudioSystem::~AudioSystem() {
    world_.removeSystem(*this);
    world_.removeService(*this);
    // Sources may outlive the system. Clearing trackedBy_ keeps their destructors and stop() from
    // calling into it afterwards.
    for (AudioSource* s : active_) {
        for (AudioSource::Playback& p : s->playing_) releaseVoice(p.voice);
        s->trackedBy_ = nullptr;
    }
    for (AudioListener* l : listeners_) l->registeredWith_ = nullptr;
}

AudioSystem* AudioSystem::of(const World& world) { return world.service<AudioSystem>(); }

void AudioSystem::setListenerVolume(float volume) { listenerVolume_ = std::isnan(volume) ? 0.0f : std::max(0.0f, volume); }

int AudioSystem::voicesInUse() const { return backend_->voiceCapacity() - static_cast<int>(freeVoices_.size()); }

// Does not look for duplicates; attach() calls it only while trackedBy_ is null.
void AudioSystem::track(AudioSource& source) {
    source.trackedBy_ = this;
    active_.push_back(&source);
}

void AudioSystem::untrack(AudioSource& source) {
    for (AudioSource::Playback& p : source.playing_) releaseVoice(p.voice);
    active_.erase(std::remove(active_.begin(), active_.end(), &source), active_.end());
    source.trackedBy_ = nullptr;
}

// Takes the playback's own number by reference and sets it to -1, so a second call does nothing
// and one voice cannot enter the free list twice.
void AudioSystem::releaseVoice(int& voice) {
    if (voice < 0) return;
    backend_->stop(voice);
    freeVoices_.push_back(voice);
    voice = -1;
}

void AudioSystem::addListener(AudioListener& listener) {
    // Taking it out first moves a listener that is added again to the end, where listenerState
    // looks first.
    removeListener(listener);
    listeners_.push_back(&listener);
    listener.registeredWith_ = this;
}

void AudioSystem::removeListener(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
    listener.registeredWith_ = nullptr;
}

void AudioSystem::advance(AudioSource& source, float seconds) {
    const bool held = source.paused_ || (paused_ && !source.ignoreListenerPause);
    // A pitch that is not a number holds the sound rather than poisoning its time.
    const double rate = std::isfinite(source.pitch) ? source.pitch : 0.0;
    auto& playing = source.playing_;
    for (std::size_t i = 0; i < playing.size();) {
        AudioSource::Playback& p = playing[i];
        bool ended = false;
        if (held) {
            // A held delayed start waits as long as the hold lasts.
            if (p.pending) p.startAt += seconds;
        } else if (p.pending) {
            if (time_ >= p.startAt) {
                p.pending = false;
                // The start time usually falls between two frames. With startAt 10.00 and the
                // clock at 10.02, a pitch of 1 puts the position 0.02 s in, so the sound keeps to
                // its schedule and not to the frame.
                p.position += (time_ - p.startAt) * rate;
            }
        } else {
            p.position += seconds * rate;
        }
        // Also reached in the frame a delayed start begins, so a clip shorter than the time
        // already passed ends at once.
        if (!p.pending && !held) {
            const double length = p.clip->length();
            const bool looping = source.loop && !p.oneShot;
            if (looping && length > 0) {
                // fmod keeps the sign of the position, so backward play needs the second step. In
                // a 2 s clip 4.5 becomes 0.5, while -0.5 stays -0.5 and is then lifted to 1.5.
                p.position = std::fmod(p.position, length);
                if (p.position < 0) p.position += length;
            } else {
                // At rate 0 only an empty clip ends; others stay in the list until the pitch
                // changes or they are stopped.
                ended = length <= 0 || (rate > 0 && p.position >= length - endTolerance) ||
                        (rate < 0 && p.position <= endTolerance);
            }
        }
        if (ended) {
            releaseVoice(p.voice);
            // Must happen before the erase, which may move a one-shot into index 0; with the flag
            // still set it would be taken for the clip.
            if (i == 0 && source.hasMain_ && !p.oneShot) source.hasMain_ = false;
            playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (playing.empty()) source.paused_ = false;
}

void AudioSystem::beginFrame(World& world) {
    const float seconds = world.clock().unscaledDeltaTime();
    // The clock moves before the sources, so a delayed start is compared with this frame's time.
    time_ += seconds;
    // Indexes, not iterators: nothing here adds sources, but finished ones leave.
    for (std::size_t i = 0; i < active_.size();) {
        AudioSource& source = *active_[i];
        advance(source, seconds);
        if (source.playing_.empty()) {
            // With the link cleared, the next play() registers the source again through attach().
            source.trackedBy_ = nullptr;
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// With no enabled listener the result is the default one: at the origin, unrotated. Velocity comes
// from the change since the last call, so this must run once per frame.
AudioSystem::Listener AudioSystem::listenerState(float seconds) {
    Listener l;
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if ((*it)->isActiveAndEnabled()) {
            l.position = (*it)->transform().position();
            l.toLocal = (*it)->transform().rotation().inverse();
            break;
        }
    }
    if (hasListenerPosition_ && seconds > 0) l.velocity = (l.position - lastListenerPosition_) / seconds;
    lastListenerPosition_ = l.position;
    hasListenerPosition_ = true;
    return l;
}

// Stores the source's position for the next frame's velocity. A second call in the same frame
// would see no movement and lose the Doppler shift.
AudioSystem::Mix AudioSystem::mixFor(AudioSource& source, const Listener& listener, float seconds) {
    const Vec3 position = source.transform().position();
    Vec3 velocity{};
    if (source.hasLastPosition_ && seconds > 0) velocity = (position - source.lastPosition_) / seconds;
    source.lastPosition_ = position;
    source.hasLastPosition_ = true;

    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    const Vec3 offset = position - listener.position;
    const float distance = offset.magnitude();
    const float attenuation = rolloffGain(source.rolloff, distance, source.minDistance, source.maxDistance);

    Mix mix;
    const float volume = source.mute ? 0.0f : std::max(0.0f, source.volume);
    // The blend fades attenuation in from 1. An attenuation of 0.25 at blend 0.5 gives 1 - 0.75 ×
    // 0.5 = 0.625.
    mix.gain = listenerVolume_ * mixer_.groupGain(source.output) * volume * (1.0f + (attenuation - 1.0f) * blend);

    const float pan = std::clamp(source.panStereo, -1.0f, 1.0f);
    // Keeps the flat direction at unit length: pan 0.6 gives z 0.8, and pan 0 lies straight ahead.
    const Vec3 flat{pan, 0.0f, std::sqrt(1.0f - pan * pan)};
    // Too close to the listener there is no direction to normalise, so a zero vector stands in and
    // avoids a division by zero.
    const Vec3 around = distance > 1e-4f ? listener.toLocal * (offset / distance) : Vec3{};
    mix.direction = flat * (1.0f - blend) + around * blend;

    if (source.dopplerLevel > 0 && blend > 0 && distance > 1e-4f) {
        const Vec3 towardListener = offset / -distance;
        // Capping both speeds at 308.7 keeps the divisor below at 34.3 or more, so it cannot reach
        // zero or change sign.
        const float limit = speedOfSound * 0.9f;
        const float sourceSpeed = std::min(dot(velocity, towardListener) * source.dopplerLevel, limit);
        const float listenerSpeed = std::min(dot(listener.velocity, towardListener) * source.dopplerLevel, limit);
        // Both speeds are measured along the line from source to listener. A source closing in at
        // 34.3 gives 343 / 308.7, about 1.11, so the pitch rises; a listener moving away shrinks
        // the numerator and lowers it.
        const float shift = std::clamp((speedOfSound - listenerSpeed) / (speedOfSound - sourceSpeed), 0.25f, 4.0f);
        mix.rateFactor = 1.0f + (shift - 1.0f) * blend;
    }
    return mix;
}

void AudioSystem::layout(World& world) {
    const float seconds = world.clock().unscaledDeltaTime();
    const Listener listener = listenerState(seconds);
    std::vector<Candidate>& heard = heard_;
    heard.clear();
    for (AudioSource* source : active_) {
        const Mix mix = mixFor(*source, listener, seconds);
        const bool held = source->paused_ || (paused_ && !source->ignoreListenerPause);
        const float pitch = std::isfinite(source->pitch) ? source->pitch : 0.0f;
        for (AudioSource::Playback& p : source->playing_) {
            const bool sounding = !held && !p.pending && pitch != 0.0f;
            const float gain = sounding ? mix.gain * std::max(0.0f, p.volumeScale) : 0.0f;
            p.gain = gain > 0.0f ? gain : 0.0f;  // NaN from bad settings counts as silence
            const bool reversed = pitch < 0.0f;
            // The back end picks its sample data by direction when a voice starts, so a pitch that
            // changes sign needs a fresh start. Silent playbacks give their voice up as well.
            if (p.gain <= 0.0f || p.voiceReversed != reversed) releaseVoice(p.voice);
            p.voiceReversed = reversed;
            if (p.gain > 0.0f)
                heard.push_back({&p, {p.gain, std::abs(pitch) * mix.rateFactor, mix.direction}, source->loop && !p.oneShot});
        }
    }
    // The loudest get voices; ties keep the order sounds started in. An insertion sort is stable
    // without the scratch buffer a stable sort takes from the heap, and the list is short.
    for (std::size_t i = 1; i < heard.size(); ++i)
        for (std::size_t j = i; j > 0 && heard[j].playback->gain > heard[j - 1].playback->gain; --j)
            std::swap(heard[j], heard[j - 1]);
    const std::size_t capacity = static_cast<std::size_t>(backend_->voiceCapacity());
    // The losers let go before the winners are served. With 2 voices and gains 0.9, 0.5 and 0.2,
    // the 0.2 frees its voice in time for a newcomer at 0.9.
    for (std::size_t i = capacity; i < heard.size(); ++i) releaseVoice(heard[i].playback->voice);
    for (std::size_t i = 0; i < heard.size() && i < capacity; ++i) {
        Candidate& c = heard[i];
        AudioSource::Playback& p = *c.playback;
        if (p.voice >= 0) {
            // A voice already running keeps its own place in the clip; only gain, rate, direction
            // and looping are refreshed.
            backend_->update(p.voice, c.mix, c.loop);
        } else if (!freeVoices_.empty()) {
            p.voice = freeVoices_.back();
            freeVoices_.pop_back();
            // Starts from the playback's current position, so a sound that had lost its voice
            // comes back where it would have been.
            backend_->start(p.voice, {p.clip, p.position, c.loop, p.voiceReversed}, c.mix);
        }
    }
}

}  // namespace engine
