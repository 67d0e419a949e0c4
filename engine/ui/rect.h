/*
 * Rectangle arithmetic in which the left and top edges are inside and the right and bottom edges
 * are outside, so a point on the border of two adjacent rectangles belongs to one of them.
 */
#pragma once
// A screen rectangle in pixels, origin at the top left, y growing down.
#include <algorithm>

#include "engine/math/vec.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    // Strict comparisons: rectangles that merely touch do not overlap.
    bool overlaps(const Rect& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
    Rect intersection(const Rect& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Disjoint rectangles give a zero size, not a negative one: spans 0 to 10 and 20 to 25
        // give position 20, width 0.
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
