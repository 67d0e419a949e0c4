/*
 * Batches quads and triangles into one shared vertex list, one index list and a run of commands,
 * each covering a range of the indices. Both add methods fetch their command first, because a new
 * one starts at the current end of the indices, and then append their geometry and raise the
 * command's count to match.
 */
#include "engine/render/draw_list_2d.h"

namespace engine {

DrawCommand2D& DrawList2D::commandFor(const std::shared_ptr<const Image>& image) {
    // Consecutive draws with the same picture and clip share one command.
    if (!commands_.empty()) {
        // Only the last command is tried: joining an earlier one would change the drawing order.
        DrawCommand2D& last = commands_.back();
        if (last.image == image && last.clipX == clip_[0] && last.clipY == clip_[1] && last.clipWidth == clip_[2] &&
            last.clipHeight == clip_[3])
            return last;
    }
    DrawCommand2D c;
    c.image = image;
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    c.clipX = clip_[0];
    c.clipY = clip_[1];
    c.clipWidth = clip_[2];
    c.clipHeight = clip_[3];
    commands_.push_back(std::move(c));
    return commands_.back();
}

void DrawList2D::addQuad(Vec2 topLeft, Vec2 size, Color color, std::shared_ptr<const Image> image, Vec2 uv0, Vec2 uv1) {
    DrawCommand2D& c = commandFor(image);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({topLeft, uv0, color});
    vertices_.push_back({{topLeft.x + size.x, topLeft.y}, {uv1.x, uv0.y}, color});
    vertices_.push_back({{topLeft.x + size.x, topLeft.y + size.y}, uv1, color});
    vertices_.push_back({{topLeft.x, topLeft.y + size.y}, {uv0.x, uv1.y}, color});
    // Indices are absolute in the shared vertex list, so a quad added after four vertices writes
    // 4, 5, 6, 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    c.indexCount += 6;
}

void DrawList2D::addTriangles(const std::vector<Vertex2D>& vertices, const std::vector<std::uint32_t>& indices,
                              std::shared_ptr<const Image> image) {
    DrawCommand2D& c = commandFor(image);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::uint32_t i : indices) indices_.push_back(base + i);
    c.indexCount += static_cast<std::uint32_t>(indices.size());
}

void DrawList2D::setClip(float x, float y, float width, float height) {
    clip_[0] = x;
    clip_[1] = y;
    clip_[2] = width;
    clip_[3] = height;
}

// The clip is reset as well, so a rectangle left set does not cut what is added next.
void DrawList2D::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clearClip();
}

}  // namespace engine
