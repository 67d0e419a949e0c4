/*
 * Advances the tweens and punches of one object each frame and hands their values to named
 * operations and engine callbacks. The free functions find or add the object's runner, which keeps
 * its tweens in running_. onUpdate walks that list: advance works out the eased value, deliver
 * passes it on and complete reports the end. Callbacks may start or stop tweens during the walk,
 * so stopping only marks an entry as finished, new entries wait in started_, and both lists are
 * tidied after the walk.
 */
#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// Frame times summed in floating point land a hair short of round durations.
constexpr double kEndSlack = 1e-6;

// A decaying sine from 0 back to 0: the shape of a punch.
float punchCurve(float t) {
    // Exactly zero at both ends, though the formula leaves a small remainder at t = 1. With the
    // period of 0.3 the first peak comes near t = 0.075, where the sine is 1 and the decay
    // 2^-0.75, so a 10 degree punch reaches about 5.9 degrees.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    constexpr float period = 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * kPi / period);
}

// Reuses the runner already on the object, so its tweens share one list and one id sequence.
TweenRunner& runnerFor(SceneObject& object) {
    registerType<TweenRunner>("TweenRunner");
    if (TweenRunner* r = object.getComponent<TweenRunner>()) return *r;
    return object.addComponent<TweenRunner>();
}

}  // namespace

// Ids count up from 1 within one runner, so they identify a tween only together with its object:
// the first tween of two objects is 1 on both.
TweenId TweenRunner::start(Running running) {
    running.id = nextId_++;
    running.startFrame = world().clock().frameCount();
    // Read the id before the move below hands the entry over.
    const TweenId id = running.id;
    (walking_ ? started_ : running_).push_back(std::move(running));
    return id;
}

TweenId TweenRunner::add(ValueTween tween) {
    Running r;
    r.kind = Kind::Value;
    r.receiver.reset(tween.receiver);
    r.hasReceiver = tween.receiver != nullptr;
    tween.receiver = nullptr;  // only the weak reference is kept
    r.value = std::move(tween);
    // Negative, infinite and NaN times become 0, which makes the tween finish on its first advance
    // past the delay.
    if (!std::isfinite(r.value.duration) || r.value.duration < 0.0f) r.value.duration = 0.0f;
    if (!std::isfinite(r.value.delay) || r.value.delay < 0.0f) r.value.delay = 0.0f;
    return start(std::move(r));
}

TweenId TweenRunner::addPunch(Vec3 amountDegrees, float duration, TweenTime time) {
    Running r;
    r.kind = Kind::Punch;
    r.punchAmount = amountDegrees;
    r.value.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    r.value.time = time;
    return start(std::move(r));
}

// Ends a tween early without calling its completion. The finished check keeps a punch from being
// undone twice.
void TweenRunner::end(Running& r) {
    if (r.finished) return;
    r.finished = true;
    if (r.kind == Kind::Punch) applyPunch(r, {});
}

void TweenRunner::stopAll() {
    for (Running& r : running_) end(r);
    // Waiting entries have never been advanced, so a punch among them has no rotation to give
    // back.
    for (Running& r : started_) r.finished = true;
}

bool TweenRunner::stop(TweenId id) {
    for (std::vector<Running>* list : {&running_, &started_})
        for (Running& r : *list)
            if (r.id == id && !r.finished) {
                end(r);
                return true;
            }
    return false;
}

std::size_t TweenRunner::count() const {
    const auto live = [](const Running& r) { return !r.finished; };
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), live) +
                                    std::count_if(started_.begin(), started_.end(), live));
}

void TweenRunner::onUpdate() {
    const Clock& clock = world().clock();
    // While this is set, start() leaves running_ alone; growing it could move its elements and
    // break the reference held by advance and deliver during a callback.
    walking_ = true;
    // By index: a callback may stop tweens (marking them) but new ones wait in started_.
    for (std::size_t i = 0; i < running_.size() && !isDead(); ++i) {
        Running& r = running_[i];
        // A tween started earlier in this same frame waits for the next one, so it does not
        // receive a frame time from before it began.
        if (r.finished || r.startFrame == clock.frameCount()) continue;
        advance(r, r.value.time == TweenTime::Real ? clock.unscaledDeltaTime() : clock.deltaTime());
    }
    walking_ = false;
    // Entries are removed only here, once no callback can still be using one.
    std::erase_if(running_, [](const Running& r) { return r.finished; });
    for (Running& r : started_)
        if (!r.finished) running_.push_back(std::move(r));
    started_.clear();
}

void TweenRunner::advance(Running& r, float seconds) {
    r.elapsed += seconds;
    const double active = r.elapsed - r.value.delay;
    if (active < 0.0) return;
    // A zero duration is always done at this point, so the division below never sees it. With a
    // delay of 0.5 and a duration of 2, an elapsed time of 1 gives active = 0.5 and t = 0.25.
    const bool done = active >= r.value.duration - kEndSlack;
    const float t = done ? 1.0f : static_cast<float>(active / r.value.duration);
    if (r.kind == Kind::Punch) {
        if (done) {
            end(r);
            return;
        }
        applyPunch(r, r.punchAmount * punchCurve(t));
        return;
    }
    // The last update carries the end value exactly, whatever the curve makes of t = 1.
    deliver(r, done ? r.value.to : lerpUnclamped(r.value.from, r.value.to, ease(r.value.ease, t)));
    // The update just delivered may have stopped this tween or found its receiver gone; then no
    // completion follows.
    if (done && !r.finished) complete(r);
}

// Named operation first, then the engine callback, which is skipped if the operation stopped the
// tween.
void TweenRunner::deliver(Running& r, float value) {
    const ValueTween& v = r.value;
    if (!v.onUpdate.empty()) {
        bool taken = false;
        if (r.hasReceiver) {
            Component* receiver = r.receiver.get();
            if (!receiver) {  // the receiver went away: nobody left to tween for
                r.finished = true;
                return;
            }
            taken = receiver->call(v.onUpdate, value);
        } else {
            taken = object().sendMessage(v.onUpdate, value, MessageOptions::DontRequireReceiver);
        }
        // Warned once per tween, not on every frame it runs.
        if (!taken && !r.warnedNoReceiver) {
            r.warnedNoReceiver = true;
            logWarning("Tween on \"" + object().name() + "\": nothing takes \"" + v.onUpdate + "\"");
        }
    }
    if (v.update && !r.finished) v.update(value);
}

void TweenRunner::complete(Running& r) {
    // Marked before the calls, so a completion that counts or stops tweens no longer finds this
    // one.
    r.finished = true;
    const ValueTween& v = r.value;
    if (!v.onComplete.empty()) {
        if (r.hasReceiver) {
            if (Component* receiver = r.receiver.get()) receiver->call(v.onComplete);
        } else {
            object().sendMessage(v.onComplete, {}, MessageOptions::RequireReceiver);
        }
    }
    if (v.complete) v.complete();
}

void TweenRunner::applyPunch(Running& r, Vec3 offset) {
    Transform& t = transform();
    // The offset was multiplied on the right, so its inverse on the right takes it off again.
    // Working from the current rotation keeps a turn that other code put in front of it since the
    // last frame.
    const Quat base = t.localRotation() * Quat::euler(r.punchOffset).inverse();
    t.setLocalRotation((base * Quat::euler(offset)).normalized());
    r.punchOffset = offset;
}

TweenId tweenValue(SceneObject& object, ValueTween tween) {
    // 0 means nothing was started; no tween has that id.
    if (object.isDead()) return 0;
    return runnerFor(object).add(std::move(tween));
}

TweenId punchRotation(SceneObject& object, Vec3 amountDegrees, float duration, TweenTime time) {
    if (object.isDead()) return 0;
    return runnerFor(object).addPunch(amountDegrees, duration, time);
}

void stopAllTweens(SceneObject& object) {
    // Looks the runner up without adding one, as do the two functions below.
    if (TweenRunner* r = object.getComponent<TweenRunner>()) r->stopAll();
}

bool stopTween(SceneObject& object, TweenId id) {
    TweenRunner* r = object.getComponent<TweenRunner>();
    return r && r->stop(id);
}

std::size_t tweenCount(const SceneObject& object) {
    const TweenRunner* r = object.getComponent<TweenRunner>();
    return r ? r->count() : 0;
}

}  // namespace engine
