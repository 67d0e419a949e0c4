/*
 * Plays the controls left in `next` on the input rig once a frame. The feeder registers itself
 * with the world when built and takes itself off when destroyed, so both the world and the rig
 * must outlive it.
 */
#include "app/autopilot/rig_feeder.h"

#include "engine/core/world.h"
#include "engine/input/input_rig.h"
#include "game/player/player_bindings.h"

namespace autopilot {

namespace names = game::input_names;

RigFeeder::RigFeeder(engine::World& world, engine::InputRig& rig) : world_(world), rig_(rig) { world_.addSystem(*this); }

RigFeeder::~RigFeeder() {
    for (const std::string& name : pressed_) rig_.release(rig_.buttonId(name));
    world_.removeSystem(*this);
}

void RigFeeder::beginFrame(engine::World&) {
    // Presses and releases go out only on a change against pressed_, which is therefore replaced
    // after both loops.
    for (const std::string& name : next.held)
        if (!pressed_.count(name)) rig_.press(rig_.buttonId(name));
    for (const std::string& name : pressed_)
        if (!next.held.count(name)) rig_.release(rig_.buttonId(name));
    pressed_ = next.held;
    rig_.setAxis(rig_.axisId(names::kMoveX), engine::InputSource::Script, next.move.x);
    rig_.setAxis(rig_.axisId(names::kMoveY), engine::InputSource::Script, next.move.y);
    rig_.addAxisDelta(rig_.axisId(names::kMouseX), next.look.x);
    rig_.addAxisDelta(rig_.axisId(names::kMouseY), next.look.y);
    // Left in place, the motion would be added again next frame; move and held carry over.
    next.look = {};
    // The sources have spoken for this frame: work the axes out again, without moving the clock.
    rig_.update(0.0f);
}

}  // namespace autopilot
