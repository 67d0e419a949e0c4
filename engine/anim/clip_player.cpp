/*
 * Plays named clips on one scene object by keeping a ClipState for each and blending the playing
 * ones by weight. Play, fade and stop calls change the time, weight and flags in those states but
 * write no pose. Each late update moves the playing states forward, writes the pose through
 * mixer_, halts the states that are done and then sends the clip events that were crossed. Clips
 * named in the fields are fetched from the animation library in onCreate, so it must hold them by
 * then.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>

#include "engine/anim/anim_hook_order.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/event_crossings.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::describe(TypeBuilder<ClipPlayer>& type) {
    type.field("clips", &ClipPlayer::clips)
        .field("clip", &ClipPlayer::clip)
        .field("playAutomatically", &ClipPlayer::playAutomatically)
        .field("unscaledTime", &ClipPlayer::unscaledTime)
        .order(kAnimationHookOrder);
}

ClipState* ClipPlayer::addClip(std::shared_ptr<const AnimationClip> newClip, std::string name) {
    if (!newClip) {
        logWarning("Clip player on \"" + object().name() + "\": a missing clip cannot be added");
        return nullptr;
    }
    // The fallback name has to be read before the next line moves newClip away.
    if (name.empty()) name = newClip->name;
    auto fresh = std::make_unique<ClipState>(name, std::move(newClip));
    for (auto& s : states_) {
        if (s->name() == name) {
            // Replacing destroys the old state, so pointers returned earlier for this name dangle.
            // Other states keep their addresses, as each is held by its own unique_ptr.
            s = std::move(fresh);
            return s.get();
        }
    }
    states_.push_back(std::move(fresh));
    return states_.back().get();
}

void ClipPlayer::removeClip(std::string_view name) {
    std::erase_if(states_, [&](const std::unique_ptr<ClipState>& s) { return s->name() == name; });
}

ClipState* ClipPlayer::find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

ClipState* ClipPlayer::findOrWarn(std::string_view name) const {
    ClipState* s = find(name);
    if (!s) logWarning("Clip player on \"" + object().name() + "\" has no clip \"" + std::string(name) + "\"");
    return s;
}

void ClipPlayer::start(ClipState& s) {
    // A clip already playing keeps its time, so play() does not restart it, and crossFade() fades
    // from the weight it has.
    if (s.playing_) return;
    s.playing_ = true;
    s.placed_ = true;
    s.weight_ = 0.0f;
}

void ClipPlayer::halt(ClipState& s) {
    s.playing_ = false;
    s.time_ = 0.0;
    s.placed_ = true;
    s.weight_ = 0.0f;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
}

void ClipPlayer::stopOthers(const ClipState& keep, PlayMode mode) {
    for (auto& s : states_)
        if (s.get() != &keep && (mode == PlayMode::StopAll || s->layer == keep.layer)) halt(*s);
}

void ClipPlayer::fadeTo(ClipState& s, float target, float fadeLength, bool stopWhenFaded) {
    const float distance = std::abs(target - s.weight_);
    if (fadeLength <= 0.0f || distance == 0.0f) {
        s.weight_ = target;
        s.fading_ = false;
        if (stopWhenFaded && target <= 0.0f) halt(s);
        return;
    }
    s.fading_ = true;
    s.fadeTarget_ = target;
    // Weight per second: going from 0.25 to 1 over 0.5 s gives 0.75 / 0.5 = 1.5, so a fade begun
    // midway still takes the full length.
    s.fadeRate_ = distance / fadeLength;
    s.stopWhenFaded_ = stopWhenFaded;
}

bool ClipPlayer::play(std::string_view name, PlayMode mode) {
    ClipState* s = findOrWarn(name);
    if (!s) return false;
    start(*s);
    s->setWeight(1.0f);
    stopOthers(*s, mode);
    return true;
}

bool ClipPlayer::play() {
    if (clip.empty()) return false;
    return play(clip.name);
}

bool ClipPlayer::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    ClipState* s = findOrWarn(name);
    if (!s) return false;
    start(*s);
    // Passing false also cancels the halt left pending if this clip was itself fading out.
    fadeTo(*s, 1.0f, fadeLength, false);
    for (auto& other : states_) {
        if (other.get() == s || !other->playing_) continue;
        if (mode == PlayMode::StopAll || other->layer == s->layer) fadeTo(*other, 0.0f, fadeLength, true);
    }
    return true;
}

bool ClipPlayer::blend(std::string_view name, float targetWeight, float fadeLength) {
    ClipState* s = findOrWarn(name);
    if (!s) return false;
    start(*s);
    // Other states are untouched, and a target of 0 leaves this one playing at zero weight with
    // its time still running.
    fadeTo(*s, targetWeight, fadeLength, false);
    return true;
}

void ClipPlayer::stop() {
    for (auto& s : states_) halt(*s);
}

void ClipPlayer::stop(std::string_view name) {
    if (ClipState* s = find(name)) halt(*s);
}

void ClipPlayer::rewind() {
    for (auto& s : states_) s->setTime(0.0);
}

void ClipPlayer::rewind(std::string_view name) {
    if (ClipState* s = find(name)) s->setTime(0.0);
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    const ClipState* s = find(name);
    return s && s->playing_;
}

void ClipPlayer::sample() { writePose(); }

void ClipPlayer::advance(float seconds) {
    pendingEvents_.clear();
    std::vector<const AnimationEvent*> crossed;
    std::vector<ClipState*> finished;
    for (auto& owned : states_) {
        ClipState& s = *owned;
        if (!s.playing_) continue;
        const double length = s.clip_->length;
        const double from = s.time_;
        double to = from + static_cast<double>(seconds) * s.speed;
        const bool ends = hasFinished(s.wrapMode, to, length, s.speed);
        // A clip that ends lands exactly on its edge: at time 1.9 of length 2, speed 1 and a 0.2 s
        // step, 2.1 becomes 2. Otherwise time_ is stored unwrapped and writePose wraps it.
        if (ends) to = s.speed > 0.0f ? length : 0.0;

        crossed.clear();
        collectEventCrossings(*s.clip_, s.wrapMode, from, to, s.placed_, crossed);
        for (const AnimationEvent* e : crossed) pendingEvents_.push_back({s.clip_, e});
        s.time_ = to;
        s.placed_ = false;

        if (s.fading_) {
            // Fades run on the seconds passed in, not scaled by speed; min and max stop the step
            // at the target, so the equality test below can be exact.
            const float step = s.fadeRate_ * seconds;
            s.weight_ = s.weight_ < s.fadeTarget_ ? std::min(s.weight_ + step, s.fadeTarget_)
                                                  : std::max(s.weight_ - step, s.fadeTarget_);
            if (s.weight_ == s.fadeTarget_) {
                s.fading_ = false;
                if (s.stopWhenFaded_ && s.weight_ <= 0.0f) finished.push_back(&s);
            }
        }
        if (ends) finished.push_back(&s);
    }
    writePose();
    // Halting waits until the pose is written, since writePose skips stopped states and the last
    // frame would be lost. A state listed twice, by fade and by end, is just reset again.
    for (ClipState* s : finished) halt(*s);
    fireEvents();
}

void ClipPlayer::writePose() {
    mixer_.beginFrame();
    std::vector<int>& layers = layerScratch_;
    layers.clear();
    for (const auto& s : states_)
        if (s->playing_ && s->weight_ > 0.0f) layers.push_back(s->layer);
    // The highest layer goes to the mixer first: states on layers 0, 2, 0 give 2, 0. unique drops
    // only neighbouring repeats, so the sort must come before it.
    std::sort(layers.begin(), layers.end(), std::greater<>());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());

    for (const int layer : layers) {
        for (auto& owned : states_) {
            ClipState& s = *owned;
            if (!s.playing_ || s.weight_ <= 0.0f || s.layer != layer) continue;
            // Binding happens once per state, on first use; slots_ is then indexed in step with
            // the clip's bindings.
            if (!s.bound_) {
                s.slots_ = mixer_.bind(object(), *s.clip_);
                s.bound_ = true;
            }
            const float local = static_cast<float>(wrapTime(s.wrapMode, s.time_, s.clip_->length));
            const auto& bindings = s.clip_->bindings;
            for (std::size_t i = 0; i < bindings.size(); ++i)
                mixer_.add(s.slots_[i], bindings[i].curve.evaluate(local), s.weight_);
        }
        mixer_.endLayer();
    }
    mixer_.apply();
}

void ClipPlayer::fireEvents() {
    // Handlers may play, stop or destroy: work from a copy, and stop once this player is gone.
    const std::vector<PendingEvent> events = std::move(pendingEvents_);
    pendingEvents_.clear();
    const auto self = anchor();
    for (const PendingEvent& p : events) {
        // self is tested first because the player may be gone. Disabling the player drops the
        // remaining events, but a handler calling stop() does not.
        if (!self->alive || !isActiveAndEnabled()) return;
        object().sendMessage(p.event->operation, p.event->argument);
    }
}

void ClipPlayer::onCreate() {
    const auto adopt = [this](const Asset<ClipAsset>& asset) {
        // Skipping known names means a clip listed in clips and also set as clip is added once.
        if (asset.empty() || hasClip(asset.name)) return;
        if (auto found = animationLibrary().findClip(asset.name))
            addClip(std::move(found));
        else
            logWarning("Clip player on \"" + object().name() + "\": no clip \"" + asset.name + "\" is loaded");
    };
    for (const auto& asset : clips) adopt(asset);
    adopt(clip);
}

void ClipPlayer::onStart() {
    // Playback started before this hook runs is left alone.
    if (playAutomatically && !clip.empty() && !isPlaying()) play(clip.name);
}

void ClipPlayer::onLateUpdate() {
    const Clock& c = world().clock();
    advance(unscaledTime ? c.unscaledDeltaTime() : c.deltaTime());
}

}  // namespace engine
