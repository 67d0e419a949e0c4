/*
 * Gives animation tests a target whose changes can be read back. Curves drive the probe's number,
 * and events call its operations, which append to one list in the order they ran.
 * registerTestTypes() has to run before content names Probe, because properties and operations are
 * found through the registered type. The clip makers share binding() to turn a property name into
 * a curve's target, and addEvent() then adds events to a finished clip.
 */
#pragma once
// Shared pieces of the animation tests: a probe component with a number field and operations
// that animation events call, and small clips built in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/register_anim.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace animtest {

class Probe : public engine::Component {
public:
    float amount = 0.0f;
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    // The argument is kept in the entry, so a test can check it as well as the order: "landed" is
    // recorded as "Tag:landed".
    void Tag(std::string text) { calls.push_back("Tag:" + text); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }

    // `calls` is left out on purpose of the described fields, so "Probe.calls" is an unknown
    // property to a curve.
    static void describe(engine::TypeBuilder<Probe>& t) {
        t.field("amount", &Probe::amount)
            .operation("Ping", &Probe::Ping)
            .operation("Tag", &Probe::Tag)
            .operation("Count", &Probe::Count);
    }
};

inline void registerTestTypes() {
    engine::registerAnimationTypes();
    engine::registerType<Probe>("Probe");
}

// An empty path targets the object that plays the clip; "Bob" targets its child of that name.
inline engine::ClipBinding binding(const std::string& property, engine::AnimationCurve curve, std::string path = {}) {
    engine::ClipBinding b;
    b.path = std::move(path);
    engine::parsePropertyName(property, b);
    b.curve = std::move(curve);
    return b;
}

// A clip moving one property in a straight line from `from` to `to` over `length` seconds.
inline std::shared_ptr<engine::AnimationClip> rampClip(std::string name, float length, engine::WrapMode wrap,
                                                       float from = 0.0f, float to = 1.0f,
                                                       const std::string& property = "localPosition.x") {
    // With a length of 2 and the default values, the property reads 0.25 after half a second.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->wrapMode = wrap;
    clip->bindings.push_back(binding(property, engine::AnimationCurve::linear(0.0f, from, length, to)));
    return clip;
}

// A clip holding one property at a value.
inline std::shared_ptr<engine::AnimationClip> holdClip(std::string name, float value, float length = 1.0f,
                                                       engine::WrapMode wrap = engine::WrapMode::Loop,
                                                       const std::string& property = "localPosition.x") {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->wrapMode = wrap;
    clip->bindings.push_back(binding(property, engine::AnimationCurve::constant(0.0f, length, value)));
    return clip;
}

inline void addEvent(engine::AnimationClip& clip, float time, std::string operation, engine::Value argument = {}) {
    clip.events.push_back({time, std::move(operation), std::move(argument)});
    // Sorting after each addition lets a test add events in any order.
    clip.sortEvents();
}

inline constexpr double kFrame = 1.0 / 60.0;

// Log lines holding `text` somewhere.
inline std::size_t loggedCount(const engine::LogCapture& log, std::string_view text) {
    std::size_t n = 0;
    // Counts entries and not occurrences: a line holding the text twice adds one.
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}
inline bool logged(const engine::LogCapture& log, std::string_view text) { return loggedCount(log, text) > 0; }

}  // namespace animtest
