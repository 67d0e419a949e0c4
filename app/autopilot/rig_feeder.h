#pragma once
// The autopilot's hands on the input rig: each frame, right after the input system has read the
// devices, it holds the buttons it is told to, sets the move stick and adds the frame's mouse
// motion, as a pad and a mouse would. It never touches anything but the rig.
#include <set>
#include <string>

#include "engine/core/world_system.h"
#include "engine/math/vec.h"

namespace engine {
class InputRig;
class World;
}  // namespace engine

namespace autopilot {

struct RigControls {
    engine::Vec2 move;  // "Joystick Move X" and "Joystick Move Y", -1 to 1
    engine::Vec2 look;  // "Mouse X" and "Mouse Y" for this one frame, the rig's units
    std::set<std::string> held;  // buttons held down this frame
};

class RigFeeder final : public engine::WorldSystem {
public:
    RigFeeder(engine::World& world, engine::InputRig& rig);
    ~RigFeeder() override;
    RigFeeder(const RigFeeder&) = delete;
    RigFeeder& operator=(const RigFeeder&) = delete;

    // What the next frame gets; the look motion is spent by that frame.
    RigControls next;

    void beginFrame(engine::World& world) override;

private:
    engine::World& world_;
    engine::InputRig& rig_;
    std::set<std::string> pressed_;  // what this feeder holds now
};

}  // namespace autopilot
