/*
 * Slides a panel between its rest position and an offset, and separately grows its scale for a
 * pop. moveIn and moveOut set the phase and the starting progress; onUpdate advances that by
 * unscaled time, and place turns the eased amount into a position. Slide and pop keep separate
 * progress, so both can run at once. Positions are measured from the one recorded in onCreate,
 * which therefore has to run before any slide.
 */
#include "engine/kits/animated_panel.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/tween/easing.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void AnimatedPanel::onCreate() {
    if (const RectTransform* rt = object().getComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
}

void AnimatedPanel::onStart() {
    // A slide or pop begun before the start is left to run instead of being restarted.
    if (animateOnStart && phase_ == Phase::Rest && !popping_) moveIn();
}

// Turning back mirrors the progress, and the two cubic curves mirror each other, so the panel
// doesn't jump. Leaving at t_ 0.25 it is 1 - 0.25³ = 0.984 shown; coming back starts at t_ 0.75,
// which OutCubic also maps to 0.984.
void AnimatedPanel::moveIn() {
    if (phase_ == Phase::MovingIn && object().activeSelf()) return;  // already coming
    // Turn back from wherever it is leaving; otherwise slide the whole way.
    t_ = phase_ == Phase::MovingOut ? 1 - t_ : 0;
    phase_ = Phase::MovingIn;
    object().setActive(true);
    place(ease(Ease::OutCubic, t_));
    // With no duration the slide ends here in Rest, so onUpdate returns before dividing by it.
    if (duration <= 0) {
        phase_ = Phase::Rest;
        place(1);
    }
}

void AnimatedPanel::moveOut() {
    if (!object().activeSelf()) return;  // already hidden
    // Leave from wherever it is now.
    t_ = phase_ == Phase::MovingIn ? 1 - t_ : 0;
    phase_ = Phase::MovingOut;
    if (duration <= 0) finishOut();
}

void AnimatedPanel::pop() {
    object().setActive(true);
    popping_ = popDuration > 0;
    popT_ = popping_ ? 0 : 1;
    if (RectTransform* rt = object().getComponent<RectTransform>()) rt->scale = popping_ ? Vec2{0, 0} : Vec2{1, 1};
}

bool AnimatedPanel::isShown() const {
    return object().activeInHierarchy() && phase_ == Phase::Rest && !popping_;
}

void AnimatedPanel::finishOut() {
    phase_ = Phase::Rest;
    place(1);  // back in its place, so showing it plainly shows it where it belongs
    object().setActive(false);
}

void AnimatedPanel::place(float shownAmount) {
    RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    const float away = 1 - shownAmount;
    // With an offset of 720, a shown amount of 0.25 puts the panel 540 from its place.
    rt->anchoredPosition = {restPosition_.x + hiddenOffset.x * away, restPosition_.y + hiddenOffset.y * away};
}

void AnimatedPanel::onUpdate() {
    const float dt = world().clock().unscaledDeltaTime();
    if (popping_) {
        popT_ = std::min(1.0f, popT_ + dt / popDuration);
        const float s = ease(Ease::OutBack, popT_);  // grows past full size and settles back
        if (RectTransform* rt = object().getComponent<RectTransform>()) rt->scale = {s, s};
        popping_ = popT_ < 1;
    }
    if (phase_ == Phase::Rest) return;
    t_ = std::min(1.0f, t_ + dt / duration);
    if (phase_ == Phase::MovingIn) {
        place(ease(Ease::OutCubic, t_));
        if (t_ >= 1) phase_ = Phase::Rest;
    } else {
        place(1 - ease(Ease::InCubic, t_));
        if (t_ >= 1) finishOut();
    }
}

void AnimatedPanel::describe(TypeBuilder<AnimatedPanel>& type) {
    type.field("hiddenOffset", &AnimatedPanel::hiddenOffset)
        .field("duration", &AnimatedPanel::duration)
        .field("popDuration", &AnimatedPanel::popDuration)
        .field("animateOnStart", &AnimatedPanel::animateOnStart)
        .operation("MoveIn", &AnimatedPanel::moveIn)
        .operation("MoveOut", &AnimatedPanel::moveOut)
        .operation("Pop", &AnimatedPanel::pop);
}

}  // namespace engine
