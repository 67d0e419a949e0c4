#pragma once
// An engine service that takes part in the frame: input, simulation, layout, drawing.
namespace engine {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Before anything else in the frame: read input.
    virtual void beginFrame(World&) {}
    // Once per fixed step, after the fixed-step hooks: simulate, then deliver contacts.
    virtual void fixedStep(World&) {}
    // After the after-frame hooks: interface layout and animation.
    virtual void layout(World&) {}
    virtual void draw(World&) {}
};

}  // namespace engine
