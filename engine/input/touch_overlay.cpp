// Drawing the touch controls: plain translucent discs, a knob on the stick, a frame for the
// look pad. Only the list is filled here; the renderer draws it.
#include <cmath>

#include "engine/input/touch_controls.h"
#include "engine/math/mathf.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

namespace {

void addDisc(DrawList2D& list, Vec2 center, float radius, Color color) {
    constexpr int kSegments = 32;
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    vertices.push_back({center, {0.5f, 0.5f}, color});
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        const Vec2 dir{std::cos(a), std::sin(a)};
        vertices.push_back({center + dir * radius, {0.5f + dir.x * 0.5f, 0.5f + dir.y * 0.5f}, color});
        if (i > 0) {
            indices.push_back(0);
            indices.push_back(static_cast<std::uint32_t>(i));
            indices.push_back(static_cast<std::uint32_t>(i + 1));
        }
    }
    list.addTriangles(vertices, indices);
}

}  // namespace

void TouchControls::buildOverlay(DrawList2D& list) {
    if (!visible_) return;
    for (const TouchControl& c : controls_) {
        const Vec2 center = centerPixels(c);
        const float size = sizePixels(c);
        // A control under a finger shows brighter.
        const float alpha = clamp01(c.layout.opacity * (c.finger ? 1.6f : 1.0f));
        const Color tint = Color::white.withAlpha(alpha);
        switch (c.kind) {
            case TouchControlKind::LookPad:
                list.addQuad(center - Vec2{size, size} * 0.5f, {size, size}, tint.withAlpha(alpha * 0.5f));
                break;
            case TouchControlKind::Stick: {
                const float radius = size * 0.5f;
                addDisc(list, center, radius, tint.withAlpha(alpha * 0.5f));
                const Vec2 knob = center + Vec2{c.stick.x, -c.stick.y} * (radius * 0.6f);
                addDisc(list, knob, radius * 0.4f, tint);
                break;
            }
            case TouchControlKind::Button:
                addDisc(list, center, size * 0.5f, tint);
                if (c.icon) {
                    const float side = size * 0.6f;
                    list.addQuad(center - Vec2{side, side} * 0.5f, {side, side}, Color::white.withAlpha(alpha), c.icon);
                }
                break;
        }
    }
}

}  // namespace engine
