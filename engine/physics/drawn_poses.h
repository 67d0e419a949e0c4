#pragma once
// The pose to draw a moving body at is between its last two fixed steps, so motion looks smooth
// at any frame rate and time scale (at scale 0.2 a 50 Hz step falls due only 10 times a second).
// For the length of a draw this puts every dynamic body's object at its interpolated pose, then
// gives back the simulated pose exactly, so nothing but drawing ever sees the drawn one.
//
//     { engine::DrawnPoses drawn(world); renderer.drawFrame(world); }
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class Transform;
class World;

class DrawnPoses {
public:
    explicit DrawnPoses(World& world);
    ~DrawnPoses();
    DrawnPoses(const DrawnPoses&) = delete;
    DrawnPoses& operator=(const DrawnPoses&) = delete;

    // Bodies moved to their drawn pose (moved by hand since the last step: left where they are).
    std::size_t count() const { return saved_.size(); }

private:
    struct Saved {
        Transform* transform;  // nothing is destroyed while a frame draws
        Vec3 localPosition;
        Quat localRotation;
    };
    std::vector<Saved> saved_;
};

}  // namespace engine
