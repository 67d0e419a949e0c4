#pragma once
// GPU copies of meshes and pictures, kept while their source lives, and a buffer for the
// geometry rebuilt every frame (particles, lines, marks, overlays).
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
struct Mesh;
struct Image;
}  // namespace engine

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

class MeshCache {
public:
    ~MeshCache();
    // Meshes are taken as unchanging once drawn; replace the mesh to change its shape.
    const GpuMesh& get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the copies of meshes nobody holds any more.
    void purge();

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

class TextureCache {
public:
    ~TextureCache();
    // Uploads again when the picture's version changes.
    GLuint get(const std::shared_ptr<const Image>& image);
    void purge();

private:
    struct Entry {
        std::weak_ptr<const Image> source;
        std::uint64_t version = 0;
        GLuint texture = 0;
    };
    std::unordered_map<const Image*, Entry> entries_;
};

// A vertex array over one streamed vertex buffer and index buffer. `layout` sets the attributes
// once, with the vertex buffer bound.
class StreamBuffer {
public:
    template <class Layout>
    void create(Layout layout) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        layout();
        glBindVertexArray(0);
    }
    ~StreamBuffer();
    // Binds the array and replaces its contents.
    void upload(const void* vertexData, std::size_t vertexBytes, const std::uint32_t* indexData, std::size_t indexCount);

private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
};

}  // namespace engine::gl
