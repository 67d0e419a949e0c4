/*
 * Generates the primitive meshes and a humanoid assembled from them. Each primitive adds its
 * positions and normals through addVertex and joins them with addTriangle or addQuad; the sphere,
 * the capsule and the cylinder's side share addLathe. Vertices must be added before the triangles
 * that use them, because addTriangle reads their normals to choose the winding. The primitives
 * finish with recalculateBounds, while the humanoid gets its bounds from append.
 */
#include "engine/render/procedural_mesh.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

std::shared_ptr<Mesh> named(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    return mesh;
}

// Returns the new vertex's index, which callers use to build triangles. The normal may have any
// non-zero length, as it is normalised here.
std::uint32_t addVertex(Mesh& mesh, Vec3 position, Vec3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal.normalized());
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Emits the triangle wound so that it faces along its vertices' normals.
void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3& pa = mesh.positions[a];
    const Vec3 face = cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // Only the sign of this sum against face matters, so it is not normalised. Callers can pass
    // the corners in either order.
    const Vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (dot(face, outward) >= 0.0f)
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    else
        mesh.indices.insert(mesh.indices.end(), {a, c, b});
}

void addQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(mesh, a, b, c);
    addTriangle(mesh, a, c, d);
}

// Rings of a sphere-like surface around Y: ringY(i) and ringRadius(i) give each ring's height and radius,
// ringNormal(i, angle) its normal. Rings of radius 0 are poles and get one vertex.
template <class Y, class R, class N>
void addLathe(Mesh& mesh, int rings, int segments, Y ringY, R ringRadius, N ringNormal) {
    std::vector<std::vector<std::uint32_t>> rows;
    for (int i = 0; i <= rings; ++i) {
        std::vector<std::uint32_t> row;
        const float r = ringRadius(i);
        // The extra vertex repeats the first position after a full turn, so segment s can join s
        // and s + 1 without wrapping: 24 segments make 25 vertices.
        const int count = r < 1e-6f ? 1 : segments + 1;
        for (int s = 0; s < count; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            row.push_back(addVertex(mesh, {std::sin(a) * r, ringY(i), std::cos(a) * r}, ringNormal(i, a)));
        }
        rows.push_back(std::move(row));
    }
    for (int i = 0; i < rings; ++i) {
        const auto& top = rows[static_cast<std::size_t>(i)];
        const auto& bottom = rows[static_cast<std::size_t>(i) + 1];
        for (int s = 0; s < segments; ++s) {
            const auto at = [s](const std::vector<std::uint32_t>& row, int step) {
                return row.size() == 1 ? row[0] : row[static_cast<std::size_t>(s + step)];
            };
            // Beside a pole one edge of the quad would shrink to a point, so a single triangle is
            // emitted instead.
            if (top.size() == 1)
                addTriangle(mesh, top[0], at(bottom, 0), at(bottom, 1));
            else if (bottom.size() == 1)
                addTriangle(mesh, at(top, 0), at(top, 1), bottom[0]);
            else
                addQuad(mesh, at(top, 0), at(top, 1), at(bottom, 1), at(bottom, 0));
        }
    }
}

void addDisc(Mesh& mesh, float y, float radius, Vec3 normal, int segments) {
    const std::uint32_t centre = addVertex(mesh, {0, y, 0}, normal);
    std::vector<std::uint32_t> rim;
    // The rim's first point is repeated at the end, so the fan around the centre closes without
    // wrapping an index.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        rim.push_back(addVertex(mesh, {std::sin(a) * radius, y, std::cos(a) * radius}, normal));
    }
    for (std::size_t s = 0; s + 1 < rim.size(); ++s) addTriangle(mesh, centre, rim[s], rim[s + 1]);
}

}  // namespace

// Each face gets four vertices of its own, 24 in all, because a corner shared by three faces could
// not hold three different normals.
std::shared_ptr<Mesh> makeBox(Vec3 size) {
    auto mesh = named("box");
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            const Vec3 n = axes[axis] * side;
            const Vec3 u = axes[(axis + 1) % 3];
            const Vec3 v = axes[(axis + 2) % 3];
            std::uint32_t corner[4];
            // Signs along u and v, going around the face. On the +X face of a unit box, k = 0
            // gives (1, -1, -1) scaled by 0.5, which is (0.5, -0.5, -0.5).
            const float su[4] = {-1, 1, 1, -1};
            const float sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
                corner[k] = addVertex(*mesh, scale(n + u * su[k] + v * sv[k], h), n);
            // u and v are the same for both sides of an axis, so the negative face comes out wound
            // the other way until addTriangle swaps it.
            addQuad(*mesh, corner[0], corner[1], corner[2], corner[3]);
        }
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> makeSphere(float radius, int segments, int rings) {
    auto mesh = named("sphere");
    // The angle down from the top pole: of 16 rings, ring 0 is the top, ring 8 the equator and
    // ring 16 the bottom.
    const auto theta = [rings](int i) { return kPi * static_cast<float>(i) / static_cast<float>(rings); };
    addLathe(
        *mesh, rings, segments, [&](int i) { return std::cos(theta(i)) * radius; },
        [&](int i) { return i == 0 || i == rings ? 0.0f : std::sin(theta(i)) * radius; },
        [&](int i, float a) {
            return Vec3{std::sin(a) * std::sin(theta(i)), std::cos(theta(i)), std::cos(a) * std::sin(theta(i))};
        });
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> makeCapsule(float radius, float height, int segments, int rings) {
    auto mesh = named("capsule");
    const int half = rings / 2 < 1 ? 1 : rings / 2;
    // Half the length of the straight side: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, which leaves the shape of a sphere.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    // Rings 0..half are the top cap, half+1..2*half+1 the bottom; the quads between the two
    // equators are the straight side.
    const auto theta = [half](int i) {
        // Ring half + 1 repeats the equator's angle. With 16 rings, half is 8, so rings 8 and 9
        // both sit at 90 degrees, one moved up by straight and the other down.
        const int k = i <= half ? i : i - 1;
        return kPi * static_cast<float>(k) / static_cast<float>(2 * half);
    };
    const int last = 2 * half + 1;
    addLathe(
        *mesh, last, segments,
        [&](int i) { return std::cos(theta(i)) * radius + (i <= half ? straight : -straight); },
        [&](int i) { return i == 0 || i == last ? 0.0f : std::sin(theta(i)) * radius; },
        [&](int i, float a) {
            return Vec3{std::sin(a) * std::sin(theta(i)), std::cos(theta(i)), std::cos(a) * std::sin(theta(i))};
        });
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments) {
    auto mesh = named("cylinder");
    const float h = height * 0.5f;
    addLathe(
        *mesh, 1, segments, [h](int i) { return i == 0 ? h : -h; }, [radius](int) { return radius; },
        [](int, float a) { return Vec3{std::sin(a), 0.0f, std::cos(a)}; });
    // The discs add rim vertices of their own instead of sharing the side's, so that the edge
    // stays sharp: side normals point outwards, disc normals along Y.
    addDisc(*mesh, h, radius, Vec3::up, segments);
    addDisc(*mesh, -h, radius, Vec3::down, segments);
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> makePlane(float size, int cells) {
    auto mesh = named("plane");
    cells = cells < 1 ? 1 : cells;
    const int side = cells + 1;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            // Centres the grid on the origin: with 10 cells and size 10, x runs from -5 at column
            // 0 to 5 at column 10.
            const float fx = (static_cast<float>(x) / static_cast<float>(cells) - 0.5f) * size;
            const float fz = (static_cast<float>(z) / static_cast<float>(cells) - 0.5f) * size;
            addVertex(*mesh, {fx, 0.0f, fz}, Vec3::up);
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Vertices were added row by row along x, so with 11 to a side, column 2 of row 1 is 1
            // * 11 + 2 = 13.
            const auto at = [side](int cx, int cz) { return static_cast<std::uint32_t>(cz * side + cx); };
            addQuad(*mesh, at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
        }
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> makeQuad() {
    auto mesh = named("quad");
    std::uint32_t c[4];
    const float sx[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    const float sy[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k) c[k] = addVertex(*mesh, {sx[k], sy[k], 0.0f}, Vec3::back);
    addQuad(*mesh, c[0], c[1], c[2], c[3]);
    mesh->recalculateBounds();
    return mesh;
}

const std::vector<BodyPart>& humanoidParts() {
    // The leg capsules are 2 tall before scaling by 0.44, so they end up 0.88 tall; centred at
    // 0.44, they reach down to y = 0. The head tops out at 1.62 + 0.13 = 1.75.
    static const std::vector<BodyPart> parts = {
        {"Head", "sphere", {0.0f, 1.62f, 0.0f}, {0.24f, 0.26f, 0.24f}},
        {"Torso", "box", {0.0f, 1.17f, 0.0f}, {0.44f, 0.62f, 0.24f}},
        {"LeftArm", "capsule", {-0.3f, 1.15f, 0.0f}, {0.12f, 0.32f, 0.12f}},
        {"RightArm", "capsule", {0.3f, 1.15f, 0.0f}, {0.12f, 0.32f, 0.12f}},
        {"LeftLeg", "capsule", {-0.11f, 0.44f, 0.0f}, {0.16f, 0.44f, 0.16f}},
        {"RightLeg", "capsule", {0.11f, 0.44f, 0.0f}, {0.16f, 0.44f, 0.16f}},
    };
    return parts;
}

std::shared_ptr<Mesh> makeHumanoid() {
    auto mesh = named("humanoid");
    // The primitives are made here, not fetched with meshes(), because its initialiser reaches
    // this function through addProceduralMeshes and would be entered again.
    const auto box = makeBox();
    const auto sphere = makeSphere(0.5f, 16, 10);
    const auto capsule = makeCapsule(0.5f, 2.0f, 12, 8);
    for (const BodyPart& part : humanoidParts()) {
        // A part whose mesh is neither "box" nor "sphere" gets the capsule.
        const Mesh& primitive = part.mesh == "box" ? *box : part.mesh == "sphere" ? *sphere : *capsule;
        mesh->append(primitive, part.center, part.scale);
    }
    return mesh;
}

void addProceduralMeshes(MeshLibrary& library) {
    library.add(makeBox());
    library.add(makeSphere());
    library.add(makeCapsule());
    library.add(makeCylinder());
    library.add(makePlane());
    library.add(makeQuad());
    library.add(makeHumanoid());
}

}  // namespace engine
