/*
 * Keeps one source's list of playbacks and edits it on play, pause and stop; nothing here moves
 * time or makes sound. Starting something adds an entry and joins the source to the world's
 * AudioSystem, which advances the entries in beginFrame and gives them voices in layout. The
 * system drops the source again once its list is empty. While hasMain_ is set, the front entry is
 * the clip and the rest are one-shots, so code that inserts or erases must keep that flag in step.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {
// One-shots past this many on one source push out the oldest: a stuck trigger cannot pile up sound.
constexpr std::size_t oneShotLimit = 32;
}  // namespace

AudioSource::~AudioSource() {
    if (trackedBy_) trackedBy_->untrack(*this);
}

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloff", &AudioSource::rolloff)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("panStereo", &AudioSource::panStereo)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("output", &AudioSource::output)
        .operation("Play", &AudioSource::play)
        .operation("PlayDelayed", &AudioSource::playDelayed)
        .operation("Stop", &AudioSource::stop)
        .operation("Pause", &AudioSource::pause)
        .operation("UnPause", &AudioSource::unPause);
}

AudioSystem* AudioSource::system() const { return AudioSystem::of(world()); }

AudioSource::Playback AudioSource::start(const AudioClipRef& what) const {
    Playback p;
    p.clip = what;
    p.position = pitch < 0.0f ? what->length() : 0.0;
    return p;
}

// Does nothing when already tracked, which keeps the source from entering the system's list twice.
// In a world without an audio system the entry stays in playing_ and its time stands still.
void AudioSource::attach() {
    if (trackedBy_) return;
    if (AudioSystem* s = system()) s->track(*this);
}

void AudioSource::play() {
    if (!clip) return;
    if (hasMain_) {
        // The new entry starts with voice -1, so the old number must go back to the pool before it
        // is overwritten.
        if (trackedBy_) trackedBy_->releaseVoice(playing_.front().voice);
        playing_.front() = start(clip);
    } else {
        playing_.insert(playing_.begin(), start(clip));
        hasMain_ = true;
    }
    paused_ = false;
    attach();
}

void AudioSource::playScheduled(double audioTime) {
    // Tested here as well as in play(), which would add no entry and could leave front() reading
    // an empty list.
    if (!clip) return;
    play();
    Playback& main = playing_.front();
    main.pending = true;
    main.startAt = audioTime;
}

void AudioSource::playDelayed(float seconds) {
    const AudioSystem* s = system();
    // A negative delay counts as 0, and the clock reads as 0 when there is no system.
    playScheduled((s ? s->time() : 0.0) + std::max(0.0f, seconds));
}

void AudioSource::stop() {
    // The source stays tracked with an empty list until the system's next beginFrame drops it.
    if (trackedBy_)
        for (Playback& p : playing_) trackedBy_->releaseVoice(p.voice);
    playing_.clear();
    hasMain_ = false;
    paused_ = false;
}

void AudioSource::pause() {
    // An idle source is not paused, because playOneShot does not clear the flag and its sound
    // would start held.
    if (!playing_.empty()) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    const std::size_t firstOneShot = hasMain_ ? 1 : 0;
    // With the clip and 32 one-shots the list holds 33, so index 1, the oldest one-shot, goes
    // before the new one is added.
    if (playing_.size() - firstOneShot >= oneShotLimit) {
        if (trackedBy_) trackedBy_->releaseVoice(playing_[firstOneShot].voice);
        playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(firstOneShot));
    }
    Playback p = start(oneShot);
    p.oneShot = true;
    p.volumeScale = volumeScale;
    playing_.push_back(std::move(p));
    attach();
}

bool AudioSource::isPlaying() const { return !paused_ && !playing_.empty(); }

float AudioSource::time() const {
    if (!hasMain_ || playing_.front().pending) return 0.0f;
    return static_cast<float>(playing_.front().position);
}

void AudioSource::setTime(float seconds) {
    if (!hasMain_ || !std::isfinite(seconds)) return;
    Playback& main = playing_.front();
    // Seeking to 5 in a 3 s clip lands on 3.0.
    main.position = std::clamp(static_cast<double>(seconds), 0.0, main.clip->length());
    // The voice restarts from the new place at the next mix.
    if (trackedBy_) trackedBy_->releaseVoice(main.voice);
}

float AudioSource::clipLength() const { return clip ? static_cast<float>(clip->length()) : 0.0f; }

float AudioSource::audibleVolume() const { return hasMain_ ? playing_.front().gain : 0.0f; }

void AudioSource::onEnable() {
    // Forgets where the source was before it was disabled, so a move made meanwhile is not taken
    // for speed by the Doppler step.
    hasLastPosition_ = false;
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
