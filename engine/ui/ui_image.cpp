/*
 * Draws a rectangle, whole or in part, as a quad or a fan of triangles. UiImage::draw looks up the
 * picture, tints the colour and passes its fill settings to addFilledRect, which settles the whole
 * and empty cases and hands the rest to the linear or radial helper. Both helpers tie picture
 * coordinates to the position in the full rectangle, so a partial fill uncovers the picture
 * instead of squeezing it.
 */
#include "engine/ui/ui_image.h"

#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/draw_list_2d.h"

namespace engine {
namespace {

void addLinearFill(DrawList2D& list, const Rect& r, const ImageFill& fill, float a, Color color,
                   std::shared_ptr<const Image> picture) {
    // Any origin but Right fills from the left. For a width of 200 and an amount of 0.25 from the
    // right, the quad is the last 50 units and shows the picture from 0.75 to 1.
    if (fill.method == FillMethod::Horizontal) {
        if (fill.origin == FillOrigin::Right)
            list.addQuad({r.right() - r.width * a, r.y}, {r.width * a, r.height}, color, std::move(picture),
                         {1 - a, 0}, {1, 1});
        else
            list.addQuad({r.x, r.y}, {r.width * a, r.height}, color, std::move(picture), {0, 0}, {a, 1});
        return;
    }
    if (fill.origin == FillOrigin::Top)
        list.addQuad({r.x, r.y}, {r.width, r.height * a}, color, std::move(picture), {0, 0}, {1, a});
    else
        list.addQuad({r.x, r.bottom() - r.height * a}, {r.width, r.height * a}, color, std::move(picture),
                     {0, 1 - a}, {1, 1});
}

// A fan from the centre to the edge, in a square from -1 to 1 mapped onto the rectangle.
// Its corners are where the sweep passes 45, 135, 225 and 315 degrees, so the fan is exact.
void addRadialFill(DrawList2D& list, const Rect& r, const ImageFill& fill, float a, Color color,
                   std::shared_ptr<const Image> picture) {
    // The default points up, which is Top, so Top needs no line of its own.
    Vec2 origin{0, -1};
    if (fill.origin == FillOrigin::Right) origin = {1, 0};
    if (fill.origin == FillOrigin::Bottom) origin = {0, 1};
    if (fill.origin == FillOrigin::Left) origin = {-1, 0};
    const float sense = fill.clockwise ? 1.0f : -1.0f;  // clockwise as seen on a screen whose y grows down
    auto edgePoint = [&](float degrees) {
        const float t = degrees * kDegToRad * sense;
        // Rotates the origin, then divides by the larger component to push the point from the
        // circle out to the square. From Top, 45 degrees clockwise gives (0.707, -0.707) and so
        // (1, -1), the upper right corner. A unit vector's larger component is never 0.
        const Vec2 d{origin.x * std::cos(t) - origin.y * std::sin(t), origin.x * std::sin(t) + origin.y * std::cos(t)};
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        return Vec2{d.x / m, d.y / m};
    };
    const float end = 360.0f * a;
    std::vector<float> angles{0};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (corner < end) angles.push_back(corner);
    // An amount of 0.5 gives the angles 0, 45, 135 and 180, so three triangles. The strict
    // comparison above keeps a sweep that ends on a corner from adding that corner twice.
    angles.push_back(end);

    const Vec2 c = r.center();
    auto vertex = [&](Vec2 p) {
        return Vertex2D{{c.x + p.x * r.width * 0.5f, c.y + p.y * r.height * 0.5f}, {(p.x + 1) * 0.5f, (p.y + 1) * 0.5f}, color};
    };
    std::vector<Vertex2D> vertices{vertex({0, 0})};
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        vertices.push_back(vertex(edgePoint(angles[i])));
        if (i > 0) {
            const auto k = static_cast<std::uint32_t>(i);
            // Vertex 0 is the centre and angle k sits at vertex k + 1, so this triangle spans
            // angles k - 1 and k.
            indices.insert(indices.end(), {0u, k, k + 1});
        }
    }
    list.addTriangles(vertices, indices, std::move(picture));
}

}  // namespace

void addFilledRect(DrawList2D& list, const Rect& rect, const ImageFill& fill, Color color,
                   std::shared_ptr<const Image> picture) {
    const float a = clamp01(fill.amount);
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    // Stands before the test for an empty fill, because None ignores the amount and draws the
    // whole rectangle even at 0.
    if (fill.method == FillMethod::None || a >= 1.0f) {
        list.addQuad({rect.x, rect.y}, {rect.width, rect.height}, color, std::move(picture));
        return;
    }
    if (a <= 0.0f) return;
    if (fill.method == FillMethod::Radial)
        addRadialFill(list, rect, fill, a, color, std::move(picture));
    else
        addLinearFill(list, rect, fill, a, color, std::move(picture));
}

// The field can also be written directly, which is why addFilledRect clamps again.
void UiImage::setFillAmount(float amount) { fillAmount = clamp01(amount); }

void UiImage::draw(DrawList2D& list, const UiDrawContext& ctx) const {
    std::shared_ptr<const Image> image = picture.empty() ? nullptr : pictures().find(picture.name);
    addFilledRect(list, ctx.rect, {fillMethod, fillOrigin, fillAmount, fillClockwise}, tinted(color, stateTint),
                  std::move(image));
}

void UiImage::describe(TypeBuilder<UiImage>& type) {
    describeWidget(type);
    type.field("color", &UiImage::color)
        .field("picture", &UiImage::picture)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillOrigin", &UiImage::fillOrigin)
        .field("fillAmount", &UiImage::fillAmount)
        .field("fillClockwise", &UiImage::fillClockwise)
        .operation("SetFillAmount", &UiImage::setFillAmount)
        .operation("SetPicture", &UiImage::setPicture);
}

}  // namespace engine
