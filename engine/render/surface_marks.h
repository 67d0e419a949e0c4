#pragma once
// Marks on surfaces (bullet holes, scorches): small quads lying on a surface. When the limit
// is reached the oldest mark makes room for the new one.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

struct SurfaceMark {
    Vec3 position;
    Vec3 normal;       // unit, pointing out of the surface
    float size = 0.1f;
    float angle = 0.0f;  // turn about the normal, degrees
    Color color = Color::black;
};

class SurfaceMarks : public Component {
public:
    int maxMarks = 100;

    static void describe(TypeBuilder<SurfaceMarks>& type);

    void add(const SurfaceMark& mark);
    void clear() { marks_.clear(); }
    // Oldest first.
    const std::vector<SurfaceMark>& marks() const { return marks_; }
    std::vector<SurfaceMark>& marks() { return marks_; }
    // The four corners of a mark, lifted a little off the surface so it does not flicker.
    static void corners(const SurfaceMark& mark, Vec3 out[4]);

private:
    std::vector<SurfaceMark> marks_;
};

}  // namespace engine
