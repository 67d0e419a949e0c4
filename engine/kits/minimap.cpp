/*
 * Projects world positions onto a flat radar and draws them as coloured squares. After each
 * layout, afterLayout collects the eligible markers and stores their screen positions through
 * toScreen; draw then only reads that list, so it shows the markers as they stood at the last
 * layout. Markers run their own fade in onUpdate and destroy themselves at its end, which is why
 * the list holds references that are checked again before drawing.
 */
#include "engine/kits/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/ui_image.h"

namespace engine {
namespace {

constexpr float kFadeSeconds = 0.5f;

// A fan around vertex 0: 33 rim vertices make 32 triangles, the last rim vertex repeating the
// first to close the circle.
void addDisc(DrawList2D& list, Vec2 centre, float radius, Color color) {
    constexpr int kSegments = 32;
    std::vector<Vertex2D> vertices{{centre, {0.5f, 0.5f}, color}};
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= kSegments; ++i) {
        const float a = static_cast<float>(i) / kSegments * 2 * kPi;
        vertices.push_back({{centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius}, {0.5f, 0.5f}, color});
        if (i > 0) indices.insert(indices.end(), {0u, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
    }
    list.addTriangles(vertices, indices);
}

}  // namespace

void MinimapMarker::destroyItem(bool immediately) {
    if (immediately) {
        world().destroy(*this);
        return;
    }
    // From here onUpdate lowers the opacity and destroys the marker at zero. At 0.1 s a frame each
    // step takes 0.1 / 0.5 = 0.2, so the fade lasts about five frames.
    fading_ = true;
}

void MinimapMarker::onUpdate() {
    if (!fading_) return;
    fade_ -= world().clock().unscaledDeltaTime() / kFadeSeconds;
    if (fade_ <= 0) world().destroy(*this);
}

void MinimapMarker::describe(TypeBuilder<MinimapMarker>& type) {
    type.field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .field("clampToEdge", &MinimapMarker::clampToEdge)
        .operation("HideItem", &MinimapMarker::hideItem)
        .operation("ShowItem", &MinimapMarker::showItem)
        .operation("DestroyItem", &MinimapMarker::destroyItem);
}

// When this returns false, out is left untouched.
bool Minimap::toScreen(const Vec3& world, Vec2& out, bool clampToEdge) const {
    const SceneObject* centre = target.get();
    if (!centre || range <= 0) return false;
    const Vec3 from = centre->transform().position();
    float x = world.x - from.x, y = world.z - from.z;  // east and north
    if (rotateWithTarget) {
        // Heading up: project onto the target's flat right and forward.
        const Vec3 f = centre->transform().forward();
        const float len = std::sqrt(f.x * f.x + f.z * f.z);
        // A target looking straight up or down has no flat heading, so the map stays north up for
        // it.
        if (len > 1e-5f) {
            const float fx = f.x / len, fz = f.z / len;
            // Facing east (fx 1, fz 0), a marker 10 to the north gives right -10 and ahead 0, so
            // it appears on the left.
            const float right = x * fz - y * fx, ahead = x * fx + y * fz;
            x = right;
            y = ahead;
        }
    }
    const Rect& r = rect();
    const float radius = std::min(r.width, r.height) * 0.5f;
    Vec2 p{x / range, y / range};  // 1 at the rim
    // Distance decides on a round map, the larger axis on a square one. With range 50, an offset
    // of (60, 80) becomes (1.2, 1.6): reach is 2 when round, clamping to (0.6, 0.8), and 1.6 when
    // square, clamping to (0.75, 1).
    const float reach = round ? p.magnitude() : std::max(std::abs(p.x), std::abs(p.y));
    if (reach > 1) {
        if (!clampToEdge) return false;
        p = {p.x / reach, p.y / reach};
    }
    // Screen y grows downwards, so ahead is subtracted to point up.
    out = {r.center().x + p.x * radius, r.center().y - p.y * radius};
    return true;
}

void Minimap::afterLayout() {
    blips_.clear();
    for (MinimapMarker* m : world().findComponents<MinimapMarker>()) {
        if (m->isHidden() || !m->enabled() || m->isDead()) continue;
        Vec2 at;
        if (toScreen(m->transform().position(), at, m->clampToEdge)) blips_.push_back({m, at});
    }
}

void Minimap::draw(DrawList2D& list, const UiDrawContext& ctx) const {
    const Rect& r = ctx.rect;
    const float radius = std::min(r.width, r.height) * 0.5f;
    if (round)
        addDisc(list, r.center(), radius, tinted(backgroundColor, stateTint));
    else
        addFilledRect(list, r, {}, tinted(backgroundColor, stateTint), nullptr);
    const float c = centerSize * ctx.unit.x;
    list.addQuad({r.center().x - c / 2, r.center().y - c / 2}, {c, c}, centerColor);
    for (const Blip& b : blips_) {
        const MinimapMarker* m = b.marker.get();  // a marker removed since layout is skipped
        if (!m) continue;
        const float s = m->size * ctx.unit.x;
        const Vec2 at = b.position;
        list.addQuad({at.x - s / 2, at.y - s / 2}, {s, s}, m->color.withAlpha(m->color.a * m->opacity()));
    }
}

void Minimap::describe(TypeBuilder<Minimap>& type) {
    describeWidget(type);
    type.field("target", &Minimap::target)
        .field("range", &Minimap::range)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("round", &Minimap::round)
        .field("backgroundColor", &Minimap::backgroundColor)
        .field("centerColor", &Minimap::centerColor)
        .field("centerSize", &Minimap::centerSize)
        .operation("Show", &Minimap::show)
        .operation("Hide", &Minimap::hide);
}

}  // namespace engine
