/*
 * Keeps GL copies of meshes and images, keyed by the source object's address, and streams changing
 * geometry through one reusable vertex array. A lookup uploads on first use and hands back the
 * same GL names afterwards. Each entry holds only a weak pointer to its source, so the cache does
 * not keep a mesh or image alive; dead entries go in a purge, or earlier when a new source turns
 * up at the same address. The GL calls, those in the destructors included, need the context to be
 * current.
 */
#include "engine/render/gl/gl_resources.h"

#include <vector>

#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace engine::gl {
namespace {

// Deletes the GL objects but leaves the old names in `m`, so the entry must be dropped straight
// after.
void release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
}

// Packs six floats per vertex, a stride of 24 bytes: position at byte 0, normal at byte 12.
GpuMesh upload(const Mesh& mesh) {
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        // A mesh with fewer normals than positions gets an upward normal for the rest.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up;
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already; drawing later needs only
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return m;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) release(entry.gpu);
}

// The reference survives later insertions, since unordered_map does not move its elements, but not
// the removal of this entry.
const GpuMesh& MeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = entries_.find(mesh.get());
    // The same address may now hold a different mesh: the old one is gone.
    if (it != entries_.end() && it->second.source.expired()) {
        release(it->second.gpu);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh, upload(*mesh)}).first;
    return it->second.gpu;
}

void MeshCache::purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        // GpuMesh holds plain names with no destructor, so erasing alone would leak the GL
        // objects.
        release(it->second.gpu);
        it = entries_.erase(it);
    }
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
}

// Binds the texture only when it uploads, so callers cannot count on it being bound on return.
GLuint TextureCache::get(const std::shared_ptr<const Image>& image) {
    auto it = entries_.find(image.get());
    if (it != entries_.end() && it->second.source.expired()) {
        glDeleteTextures(1, &it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    // A new entry already carries the image's version, so comparing versions alone would skip its
    // first upload.
    const bool fresh = it == entries_.end();
    if (fresh) {
        Entry e{image, image->version, 0};
        glGenTextures(1, &e.texture);
        it = entries_.emplace(image.get(), e).first;
    }
    Entry& e = it->second;
    if (fresh || e.version != image->version) {
        e.version = image->version;
        glBindTexture(GL_TEXTURE_2D, e.texture);
        // A 2 by 2 image needs 16 bytes; an empty or short one becomes a single white pixel
        // instead of being read past its end.
        const bool whole = image->width > 0 && image->height > 0 &&
                           image->rgba.size() >= static_cast<std::size_t>(image->width) * image->height * 4;
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, whole ? image->width : 1, whole ? image->height : 1, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, whole ? image->rgba.data() : white);
        // No mipmaps are uploaded, and GL's default minifying filter would treat the texture as
        // incomplete without them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return e.texture;
}

void TextureCache::purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = entries_.erase(it);
    }
}

StreamBuffer::~StreamBuffer() {
    // Zero means create() never ran, so there is nothing to delete.
    if (!vao_) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

// Needs create() first. Binding the vertex array brings its index buffer back with it, so only the
// vertex buffer is bound by hand. The array stays bound for the draw that follows.
void StreamBuffer::upload(const void* vertexData, std::size_t vertexBytes, const std::uint32_t* indexData,
                          std::size_t indexCount) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertexData, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indexData,
                 GL_STREAM_DRAW);
}

}  // namespace engine::gl
