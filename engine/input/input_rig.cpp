/*
 * Holds the rig's state and answers reads by name. Sources change that state through press,
 * release, setAxis, addAxisDelta and setKey; update then turns the axis input into the raw and
 * smoothed values that reads return. An edge carries both a frame flag and a step latch, and seen
 * picks one by the clock. fixedStepRan binds a latch to its step and the next beginFrame clears
 * it, so both calls are needed for an edge to be seen by one step.
 */
#include "engine/input/input_rig.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace engine {

InputRig InputRig::silent() {
    InputRig rig;
    rig.reportsUnknown_ = false;
    return rig;
}

ButtonId InputRig::addButton(std::string name) {
    if (const ButtonId existing = buttonId(name); existing != kNoInput) return existing;
    const auto id = static_cast<ButtonId>(buttons_.size());
    // The index copies the name before it is moved away below. An id is a position in buttons_,
    // and no method removes an entry, so ids stay valid.
    buttonIndex_.emplace(name, id);
    Button button;
    button.name = std::move(name);
    buttons_.push_back(std::move(button));
    return id;
}

AxisId InputRig::addAxis(std::string name, AxisSettings settings) {
    if (const AxisId existing = axisId(name); existing != kNoInput) {
        // Declaring an axis again keeps its id and current values, so ids already handed out still
        // work.
        axes_[static_cast<std::size_t>(existing)].settings = settings;
        return existing;
    }
    const auto id = static_cast<AxisId>(axes_.size());
    axisIndex_.emplace(name, id);
    Axis axis;
    axis.name = std::move(name);
    axis.settings = settings;
    axes_.push_back(std::move(axis));
    return id;
}

ButtonId InputRig::buttonId(std::string_view name) const {
    const auto it = buttonIndex_.find(name);
    return it == buttonIndex_.end() ? kNoInput : it->second;
}

AxisId InputRig::axisId(std::string_view name) const {
    const auto it = axisIndex_.find(name);
    return it == axisIndex_.end() ? kNoInput : it->second;
}

std::vector<std::string> InputRig::buttonNames() const {
    std::vector<std::string> out;
    for (const Button& b : buttons_) out.push_back(b.name);
    return out;
}

std::vector<std::string> InputRig::axisNames() const {
    std::vector<std::string> out;
    for (const Axis& a : axes_) out.push_back(a.name);
    return out;
}

void InputRig::reportUnknown(std::string_view kind, std::string_view name) const {
    if (!reportsUnknown_) return;
    const std::string key = std::string(kind) + ":" + std::string(name);
    // insert tells whether the key is new, so a read repeated every frame warns once. The kind in
    // the key keeps a button and an axis of the same name apart.
    if (reported_.insert(key).second)
        logWarning("Input " + std::string(kind) + " \"" + std::string(name) + "\" is not set up in the input rig");
}

const InputRig::Button* InputRig::findButton(std::string_view name) const {
    const ButtonId id = buttonId(name);
    if (id == kNoInput) {
        reportUnknown("button", name);
        return nullptr;
    }
    return &buttons_[static_cast<std::size_t>(id)];
}

const InputRig::Axis* InputRig::findAxis(std::string_view name) const {
    const AxisId id = axisId(name);
    if (id == kNoInput) {
        reportUnknown("axis", name);
        return nullptr;
    }
    return &axes_[static_cast<std::size_t>(id)];
}

bool InputRig::getButton(std::string_view name) const {
    const Button* b = findButton(name);
    return b && b->holds > 0;
}

bool InputRig::inFixedStep() const { return clock_ && clock_->inFixedStep(); }

bool InputRig::seen(const Edge& edge) const {
    if (!inFixedStep()) return edge.frame;
    // An unbound latch is open to the step now running; a bound one matches only the step whose
    // time it stored. An edge bound at 0.02 is therefore hidden from the step at 0.04. The
    // comparison is exact, so the clock must report one unchanged time throughout a step.
    return edge.latched && (!edge.bound || edge.boundStep == clock_->fixedTime());
}

bool InputRig::getButtonDown(std::string_view name) const {
    const Button* b = findButton(name);
    return b && seen(b->down);
}

bool InputRig::getButtonUp(std::string_view name) const {
    const Button* b = findButton(name);
    return b && seen(b->up);
}

float InputRig::getAxis(std::string_view name) const {
    const Axis* a = findAxis(name);
    return a ? a->value : 0.0f;
}

float InputRig::getAxisRaw(std::string_view name) const {
    const Axis* a = findAxis(name);
    return a ? a->raw : 0.0f;
}

template <class F>
void InputRig::forEachEdge(F&& f) {
    for (Button& b : buttons_) {
        f(b.down);
        f(b.up);
    }
    for (KeyState& k : keys_) {
        f(k.down);
        f(k.up);
    }
}

void InputRig::beginFrame() {
    // A latch that no step has bound is kept, so a tap on a frame without a fixed step still
    // reaches the next step.
    forEachEdge([](Edge& e) {
        e.frame = false;
        // The steps of the last frame are over: what one of them saw is spent.
        if (e.bound) e.latched = e.bound = false;
    });
    for (Axis& a : axes_) a.delta = 0.0f;
}

void InputRig::fixedStepRan() {
    if (!clock_) return;
    const double step = clock_->fixedTime();
    // Binds every open latch, whether or not a hook read it; otherwise a second step in the same
    // frame would see the edge again.
    forEachEdge([step](Edge& e) {
        if (e.latched && !e.bound) {
            e.bound = true;
            e.boundStep = step;
        }
    });
}

void InputRig::dropStepLatches() {
    // The frame flag stays, so frame code still sees this frame's edges.
    forEachEdge([](Edge& e) { e.latched = e.bound = false; });
}

void InputRig::press(ButtonId button) {
    // kNoInput is -1, so the id of an unbound name is ignored here.
    if (button < 0 || static_cast<std::size_t>(button) >= buttons_.size()) return;
    Button& b = buttons_[static_cast<std::size_t>(button)];
    // Two keys on one button take holds through 1, 2, 1, 0, which gives one down edge and one up
    // edge.
    if (b.holds++ == 0) b.down.set();
}

void InputRig::release(ButtonId button) {
    if (button < 0 || static_cast<std::size_t>(button) >= buttons_.size()) return;
    Button& b = buttons_[static_cast<std::size_t>(button)];
    if (b.holds == 0) return;
    if (--b.holds == 0) b.up.set();
}

void InputRig::setAxis(AxisId axis, InputSource source, float value) {
    if (axis < 0 || static_cast<std::size_t>(axis) >= axes_.size() || !std::isfinite(value)) return;
    axes_[static_cast<std::size_t>(axis)].sources[static_cast<std::size_t>(source)] = value;
}

void InputRig::addAxisDelta(AxisId axis, float delta) {
    // A single NaN would turn the whole frame's sum into NaN.
    if (axis < 0 || static_cast<std::size_t>(axis) >= axes_.size() || !std::isfinite(delta)) return;
    axes_[static_cast<std::size_t>(axis)].delta += delta;
}

void InputRig::setKey(Key key, bool down) {
    KeyState& k = keys_[index(key)];
    // Keys are not counted: a repeated down for a held key changes nothing and makes no new edge.
    if (k.held == down) return;
    k.held = down;
    (down ? k.down : k.up).set();
}

namespace {

float strongest(const std::array<float, kInputSourceCount>& values) {
    float best = 0.0f;
    for (float v : values)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

float smoothToward(float value, float target, const AxisSettings& s, float seconds) {
    if (target != 0.0f) {
        if (s.sensitivity <= 0.0f) return target;
        // With value 0.6, target -1, sensitivity 3 and 0.1 seconds, snap restarts from 0 and gives
        // -0.3; without it the result is 0.3.
        if (s.snap && value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
        return moveTowards(value, target, s.sensitivity * seconds);
    }
    if (s.gravity <= 0.0f) return 0.0f;
    return moveTowards(value, 0.0f, s.gravity * seconds);
}

}  // namespace

void InputRig::update(float seconds) {
    for (Axis& a : axes_) {
        // raw comes first because value is worked out from it. Delta axes skip smoothing, so their
        // motion counts in full in its own frame.
        a.raw = a.settings.kind == AxisKind::Delta ? a.delta : strongest(a.sources);
        a.value = a.settings.kind == AxisKind::Delta ? a.raw : smoothToward(a.value, a.raw, a.settings, seconds);
    }
}

}  // namespace engine
