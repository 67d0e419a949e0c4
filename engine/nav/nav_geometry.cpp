/*
 * Collects triangles and off-mesh links for a navigation mesh, checks them and the build settings,
 * and hashes both into one number that identifies the build. Each shape method puts its vertices
 * at the end of the shared list and numbers its indices from the list's old size, so earlier
 * shapes stay intact. Nothing is checked while adding: the two validate functions do that
 * afterwards and return text for the first fault they meet. navBuildHash reads the lists in stored
 * order, so the same shapes added in another order hash differently.
 */
#include "engine/nav/nav_geometry.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Two triangles whose face points along cross(u, v).
void addQuad(NavGeometry& g, Vec3 centre, Vec3 u, Vec3 v) {
    // Read before the insert, so it is the index of the first new vertex. With 8 vertices present,
    // the quad takes 8 to 11 and its triangles are 8, 9, 10 and 8, 10, 11.
    const int base = static_cast<int>(g.vertices.size());
    // The corners go round as -u-v, +u-v, +u+v, -u+v; swapping u and v turns the face over.
    g.vertices.insert(g.vertices.end(), {centre - u - v, centre + u - v, centre + u + v, centre - u + v});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

class Fnv1a {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // FNV-1a needs the XOR before the multiply; the unsigned product simply wraps at 64
            // bits.
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    // Floats count by their bytes, so 0.0 and -0.0 hash differently although they compare equal.
    void number(float f) { bytes(&f, sizeof f); }
    void number(std::uint64_t n) { bytes(&n, sizeof n); }
    void vec(Vec3 v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::addFloor(Vec3 centre, float sizeX, float sizeZ) {
    // cross(forward, right) is up, hence this argument order. sizeX 4 and sizeZ 2 give half-edges
    // of 2 along X and 1 along Z.
    addQuad(*this, centre, Vec3::forward * (sizeZ * 0.5f), Vec3::right * (sizeX * 0.5f));
}

void NavGeometry::addBox(Vec3 centre, Vec3 size, Quat rotation) {
    // Scaled before being rotated, so size is measured along the box's own axes.
    const Vec3 x = rotation * (Vec3::right * (size.x * 0.5f));
    const Vec3 y = rotation * (Vec3::up * (size.y * 0.5f));
    const Vec3 z = rotation * (Vec3::forward * (size.z * 0.5f));
    addQuad(*this, centre + y, z, x);   // top
    addQuad(*this, centre - y, x, z);   // bottom
    addQuad(*this, centre + x, y, z);   // right
    addQuad(*this, centre - x, z, y);   // left
    addQuad(*this, centre + z, x, y);   // front
    addQuad(*this, centre - z, y, x);   // back
}

void NavGeometry::append(const NavGeometry& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // Indices of other are relative to its own vertices: with 4 vertices already here, its index 2
    // becomes 6. Links hold points rather than indices and need no shift.
    for (int i : other.indices) indices.push_back(base + i);
    offMeshLinks.insert(offMeshLinks.end(), other.offMeshLinks.begin(), other.offMeshLinks.end());
}

std::string validate(const NavBuildSettings& s) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(s.agentRadius)) return "agent radius must be a positive number";
    if (!positive(s.agentHeight)) return "agent height must be a positive number";
    if (!std::isfinite(s.maxClimb) || s.maxClimb < 0.0f) return "max climb must be zero or more";
    if (!std::isfinite(s.maxSlope) || s.maxSlope <= 0.0f || s.maxSlope >= 90.0f)
        return "max slope must lie between 0 and 90 degrees";
    // The positive test also stops NaN, which the comparison with 0.01 alone would let through.
    if (!positive(s.cellSize) || s.cellSize < 0.01f) return "cell size must be at least 0.01";
    if (!positive(s.cellHeight) || s.cellHeight < 0.01f) return "cell height must be at least 0.01";
    if (!std::isfinite(s.minRegionArea) || s.minRegionArea < 0.0f) return "min region area must be zero or more";
    return {};
}

std::string validate(const NavGeometry& g) {
    if (g.indices.empty()) return "the geometry has no triangles";
    if (g.indices.size() % 3 != 0) return "the index count is not a multiple of 3";
    for (std::size_t i = 0; i < g.vertices.size(); ++i)
        if (!finite(g.vertices[i])) return "vertex " + std::to_string(i) + " is not a finite point";
    for (std::size_t i = 0; i < g.indices.size(); ++i)
        if (g.indices[i] < 0 || static_cast<std::size_t>(g.indices[i]) >= g.vertices.size())
            return "index " + std::to_string(i) + " points past the " + std::to_string(g.vertices.size()) + " vertices";
    for (std::size_t i = 0; i < g.offMeshLinks.size(); ++i) {
        const NavOffMeshLink& l = g.offMeshLinks[i];
        if (!finite(l.start) || !finite(l.end) || !std::isfinite(l.radius) || l.radius <= 0.0f)
            return "off-mesh link " + std::to_string(i) + " needs finite ends and a positive radius";
    }
    return {};
}

std::uint64_t navBuildHash(const NavGeometry& g, const NavBuildSettings& s) {
    // Bump when the build pipeline changes, so stale cache files are rebuilt.
    constexpr std::uint64_t pipelineVersion = 1;
    Fnv1a h;
    h.number(pipelineVersion);
    h.number(static_cast<std::uint64_t>(g.vertices.size()));
    for (Vec3 v : g.vertices) h.vec(v);
    // Each list is preceded by its length, so values moved from the end of one list to the start
    // of the next cannot produce the same byte stream.
    h.number(static_cast<std::uint64_t>(g.indices.size()));
    h.bytes(g.indices.data(), g.indices.size() * sizeof(int));
    h.number(static_cast<std::uint64_t>(g.offMeshLinks.size()));
    for (const NavOffMeshLink& l : g.offMeshLinks) {
        h.vec(l.start);
        h.vec(l.end);
        h.number(l.radius);
        h.number(static_cast<std::uint64_t>(l.bidirectional));
    }
    // A setting added to NavBuildSettings must join this list, or builds differing only in that
    // setting would share a hash.
    for (float f : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight, s.minRegionArea})
        h.number(f);
    return h.value();
}

}  // namespace engine
