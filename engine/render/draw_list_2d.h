#pragma once
// Screen-space drawing: what the interface and the touch controls hand the renderer each
// frame. Pixels, origin at the top left; drawn in order, alpha blended.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/image.h"

namespace engine {

struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct DrawCommand2D {
    std::shared_ptr<const Image> image;  // null: plain colour
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Scissor rectangle in pixels; width 0 means none.
    float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

class DrawList2D {
public:
    // A rectangle with uv from (u0, v0) at the top left to (u1, v1) at the bottom right.
    void addQuad(Vec2 topLeft, Vec2 size, Color color, std::shared_ptr<const Image> image = nullptr,
                 Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    // Any triangles; indices count from the vertices given here.
    void addTriangles(const std::vector<Vertex2D>& vertices, const std::vector<std::uint32_t>& indices,
                      std::shared_ptr<const Image> image = nullptr);
    void setClip(float x, float y, float width, float height);
    void clearClip() { setClip(0, 0, 0, 0); }
    void clear();

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand2D>& commands() const { return commands_; }

private:
    DrawCommand2D& commandFor(const std::shared_ptr<const Image>& image);
    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    float clip_[4] = {0, 0, 0, 0};
};

}  // namespace engine
