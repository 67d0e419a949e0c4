#pragma once
// A line through points (tracers, beams), drawn as a camera-facing strip.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<Vec3> points;
    bool worldSpace = true;  // false: points are in the object's space
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    static void describe(TypeBuilder<LineRenderer>& type);

    void setPositions(std::vector<Vec3> positions) { points = std::move(positions); }
    void setWidth(float width) { startWidth = endWidth = width; }
    void setColor(Color color) { startColor = endColor = color; }
    // The points in world space.
    std::vector<Vec3> worldPoints() const;
};

}  // namespace engine
