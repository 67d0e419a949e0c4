#pragma once
// A panel that slides in from an offset and back out, children and all, and can "pop" (grow
// from nothing with a little overshoot). It runs in real time, so it works while the game is
// paused. A hidden panel's object is inactive. Unless switched off, it slides in when it starts.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class RectTransform;

class AnimatedPanel : public Component {
public:
    Vec2 hiddenOffset{0, 720};  // reference pixels from its place, where it slides from and to
    float duration = 0.35f;
    float popDuration = 0.25f;
    bool animateOnStart = true;

    void moveIn();
    void moveOut();
    void pop();
    // Fully in place and visible.
    bool isShown() const;
    bool isMoving() const { return phase_ == Phase::MovingIn || phase_ == Phase::MovingOut || popping_; }

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    static void describe(TypeBuilder<AnimatedPanel>& type);

private:
    enum class Phase { Rest, MovingIn, MovingOut };
    void place(float shownAmount);
    void finishOut();
    Phase phase_ = Phase::Rest;
    float t_ = 0;
    float popT_ = 1;
    bool popping_ = false;
    Vec2 restPosition_;
};

}  // namespace engine
