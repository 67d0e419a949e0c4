// Drawing the touch controls: dark translucent discs with a light rim and a label, a knob on
// the stick, a frame for the look pad. Only the list is filled here; the renderer draws it.
#include <algorithm>
#include <cmath>

#include "engine/input/touch_controls.h"
#include "engine/math/mathf.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

constexpr Color kFace{0.06f, 0.07f, 0.09f, 1.0f};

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

// A rimmed face: the rim shows on a dark scene, the face behind the label on a bright one.
void addRimmedDisc(DrawList2D& list, Vec2 center, float radius, float alpha) {
    addDisc(list, center, radius, Color::white.withAlpha(alpha * 0.8f));
    addDisc(list, center, radius * 0.9f, kFace.withAlpha(alpha * 0.9f));
}

// The label centred in a box, made smaller until it fits the box's width.
void addLabel(DrawList2D& list, const std::string& label, const Rect& box, float pixelSize, float alpha) {
    if (label.empty() || alpha <= 0.0f) return;
    const auto layoutAt = [&label](float size) {
        return layoutText({TextRun{label, Color::white, true, size}}, "DejaVuSans", 1.0f, 0.0f);
    };
    TextLayout text = layoutAt(pixelSize);
    if (text.size.x > box.width && text.size.x > 0.0f) text = layoutAt(std::max(8.0f, pixelSize * box.width / text.size.x));
    drawTextLayout(list, text, box, TextAlignment::MiddleCenter, Color::white.withAlpha(alpha));
}

}  // namespace

void TouchControls::draw(DrawList2D& list) const {
    if (!visible_) return;
    for (const TouchControl& c : controls_) {
        const Vec2 center = centerPixels(c);
        const float size = sizePixels(c);
        // A control under a finger shows brighter; labels stay readable on faint controls.
        const float alpha = clamp01(c.layout.opacity * (c.finger ? 1.6f : 1.0f));
        const float labelAlpha = c.layout.opacity > 0.0f ? clamp01(0.45f + alpha) : 0.0f;
        switch (c.kind) {
            case TouchControlKind::LookPad: {
                list.addQuad(center - Vec2{size, size} * 0.5f, {size, size}, Color::white.withAlpha(alpha * 0.35f));
                const float labelHeight = std::clamp(size * 0.06f, 14.0f, 26.0f);
                addLabel(list, c.label, {center.x - size * 0.5f, center.y - size * 0.5f, size, labelHeight * 1.6f},
                         labelHeight, labelAlpha);
                break;
            }
            case TouchControlKind::Stick: {
                const float radius = size * 0.5f;
                addDisc(list, center, radius, Color::white.withAlpha(alpha * 0.35f));
                const Vec2 knob = center + Vec2{c.stick.x, -c.stick.y} * (radius * 0.6f);
                addRimmedDisc(list, knob, radius * 0.4f, alpha);
                addLabel(list, c.label, {knob.x - radius * 0.35f, knob.y - radius * 0.2f, radius * 0.7f, radius * 0.4f},
                         std::clamp(radius * 0.18f, 12.0f, 24.0f), labelAlpha);
                break;
            }
            case TouchControlKind::Button: {
                const float radius = size * 0.5f;
                addRimmedDisc(list, center, radius, alpha);
                if (c.icon) {
                    const float side = size * 0.6f;
                    list.addQuad(center - Vec2{side, side} * 0.5f, {side, side}, Color::white.withAlpha(labelAlpha), c.icon);
                } else {
                    addLabel(list, c.label, {center.x - radius * 0.8f, center.y - radius * 0.5f, radius * 1.6f, radius},
                             std::clamp(radius * 0.42f, 11.0f, 26.0f), labelAlpha);
                }
                break;
            }
        }
    }
}

}  // namespace engine
