/*
 * Plays the events of a parsed script as time passes. A cursor walks the time-ordered list, and
 * each advance first ends the previous frame's taps, then applies everything due. What the script
 * holds on the rig is recorded, so stop() can undo it, and start() calls stop() before taking a
 * new script.
 */
#include "engine/input/script_player.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/keyboard_mouse_source.h"

namespace engine {

namespace {
// Frame times summed in floating point land a hair off the round figures scripts use.
constexpr double kTimeSlack = 1e-6;
}  // namespace

ScriptPlayer::ScriptPlayer(InputRig& rig, KeyboardMouseSource& keys) : rig_(rig), keys_(keys) {}

void ScriptPlayer::start(InputScript script) {
    stop();
    script_ = std::move(script);
}

// Only buttons marked as held are released, and only axes the script has set go back to 0, under
// the script's own source.
void ScriptPlayer::stop() {
    for (const auto& [button, isHeld] : held_)
        if (isHeld) rig_.release(button);
    held_.clear();
    tapsToRelease_.clear();
    for (AxisId axis : axesSet_) rig_.setAxis(axis, InputSource::Script, 0.0f);
    axesSet_.clear();
    script_ = {};
    cursor_ = 0;
    elapsed_ = 0;
}

// Repeated downs count as one press. A tap on a button already held adds no press, but still lets
// it go on the next frame.
void ScriptPlayer::hold(ButtonId button) {
    bool& isHeld = held_[button];
    if (isHeld) return;
    isHeld = true;
    rig_.press(button);
}

void ScriptPlayer::letGo(ButtonId button) {
    bool& isHeld = held_[button];
    if (!isHeld) return;
    isHeld = false;
    rig_.release(button);
}

void ScriptPlayer::advance(double seconds, World& world) {
    // A tap holds for exactly the one frame it was due in.
    for (ButtonId b : std::exchange(tapsToRelease_, {})) letGo(b);
    elapsed_ += seconds;
    // Ten steps of 0.1 sum to just under 1.0, yet an event at 1.0 still runs on the tenth. A long
    // frame applies several events at once.
    while (cursor_ < script_.events.size() && script_.events[cursor_].time <= elapsed_ + kTimeSlack)
        apply(script_.events[cursor_++], world);
}

void ScriptPlayer::apply(const ScriptEvent& e, World& world) {
    switch (e.action) {
        case ScriptAction::Down:
            hold(rig_.buttonId(e.name));
            break;
        case ScriptAction::Up:
            letGo(rig_.buttonId(e.name));
            break;
        case ScriptAction::Tap: {
            const ButtonId b = rig_.buttonId(e.name);
            hold(b);
            tapsToRelease_.push_back(b);
            break;
        }
        case ScriptAction::Axis: {
            const AxisId axis = rig_.axisId(e.name);
            // Leaves before axisSettings is asked about an axis the rig lacks.
            if (axis == kNoInput) break;
            // A delta is a single movement with nothing to undo; an absolute value stays until
            // changed, so the axis is remembered once for stop().
            if (rig_.axisSettings(axis).kind == AxisKind::Delta) {
                rig_.addAxisDelta(axis, e.value);
            } else {
                rig_.setAxis(axis, InputSource::Script, e.value);
                if (std::find(axesSet_.begin(), axesSet_.end(), axis) == axesSet_.end()) axesSet_.push_back(axis);
            }
            break;
        }
        case ScriptAction::Key:
            // Takes the same path as a real key, so key bindings apply and a repeated down is
            // ignored.
            keys_.onKey({e.key, e.down});
            break;
        case ScriptAction::Call:
            // The object is looked up when the call is due, so it may be created after the script
            // starts.
            if (SceneObject* target = world.find(e.name))
                target->sendMessage(e.operation, e.argument);
            else
                logWarning(script_.fileName + ":" + std::to_string(e.line) + ": no object " + quotedScriptExcerpt(e.name) +
                           " to call " + scriptExcerpt(e.operation) + " on");
            break;
    }
}

}  // namespace engine
