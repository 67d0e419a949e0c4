/*
 * Lets tests drive tweens frame by frame and read back the calls they make. Gauge offers its
 * methods as named operations, and the tweens built by linear reach them through those names.
 * TweenWorld ties the type, world, object and gauge together.
 */
#pragma once
// A world with an object whose gauge records what tweens hand it.
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace tween_test {

using namespace engine;

struct Gauge : Component {
    std::vector<float> values;
    // A second list and counter let two tweens on one object be told apart.
    std::vector<float> others;
    int completions = 0;
    int otherCompletions = 0;
    void Set(float v) { values.push_back(v); }
    void SetOther(float v) { others.push_back(v); }
    void Done() { ++completions; }
    void OtherDone() { ++otherCompletions; }
    static void describe(TypeBuilder<Gauge>& b) {
        b.operation("Set", &Gauge::Set);
        b.operation("SetOther", &Gauge::SetOther);
        b.operation("Done", &Gauge::Done);
        b.operation("OtherDone", &Gauge::OtherDone);
    }
};

struct TweenWorld {
    // Before the gauge below is made, so it has its operations.
    const ComponentType& gaugeType = registerType<Gauge>("TweenTestGauge");
    World world;
    // Members are initialised in the order declared, so world must stay above object, and object
    // above gauge.
    SceneObject& object = world.createObject("GP_Manager");
    Gauge& gauge = object.addComponent<Gauge>();

    void frames(int n) {
        // Fixed steps make time countable: 60 frames are one second of real time.
        for (int i = 0; i < n; ++i) world.step(1.0 / 60.0);
    }
    static ValueTween linear(float from, float to, float seconds) {
        ValueTween t;
        t.from = from;
        t.to = to;
        t.duration = seconds;
        t.ease = Ease::Linear;
        t.onUpdate = "Set";
        t.onComplete = "Done";
        return t;
    }
};

}  // namespace tween_test
