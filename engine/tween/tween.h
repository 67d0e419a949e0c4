#pragma once
// Tweens: a number carried from one value to another over a time, handed each frame to named
// operations of a target (the same table as messages and scheduled calls), and punch rotations.
//
// Tweens belong to the object they run on (a TweenRunner component added on demand), so they
// end with it: destroying the object or loading a scene drops them. They pause while the
// object is inactive. A tween advances from the frame after it was started; several run on one
// object at once. A tween of zero length (or one that finds itself past its end) still delivers
// its final value and then its completion.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/vec.h"
#include "engine/tween/easing.h"

namespace engine {

class Component;
class SceneObject;

enum class TweenTime : std::uint8_t {
    Game,  // follows the time scale; stands still at scale 0
    Real,  // unscaled: runs on while the game is paused
};

struct ValueTween {
    float from = 0.0f;
    float to = 1.0f;
    float duration = 1.0f;  // seconds
    float delay = 0.0f;     // seconds before it starts
    Ease ease = kDefaultEase;
    TweenTime time = TweenTime::Game;
    // Operation names: the update one receives each value as a float argument, the completion
    // one nothing. Empty names are not called.
    std::string onUpdate;
    std::string onComplete;
    // Takes the calls; null: they go as messages to every component of the tween's object.
    Component* receiver = nullptr;
    // For engine code, called after the named operations.
    std::function<void(float)> update;
    std::function<void()> complete;
};

using TweenId = std::uint64_t;

TweenId tweenValue(SceneObject& object, ValueTween tween);
// Shakes the object's rotation by up to `amountDegrees` (Euler, about its own axes) and settles
// back to where it was over `duration` seconds.
TweenId punchRotation(SceneObject& object, Vec3 amountDegrees, float duration, TweenTime time = TweenTime::Game);
// Stops every tween of the object at once: no further updates, no completions; a punch gives
// back the rotation it borrowed.
void stopAllTweens(SceneObject& object);
bool stopTween(SceneObject& object, TweenId id);
// Tweens running or waiting on the object.
std::size_t tweenCount(const SceneObject& object);

}  // namespace engine
