/*
 * Turns navigation mesh bytes into a live Detour mesh and answers path and nearest-point questions
 * on it. Freshly built data and data handed in by a caller both go through fromData, which
 * compares the size with the header before Detour reads the rest. Impl owns the Detour mesh, its
 * query object and the scratch buffers. The const lookups share that query, and calculatePath also
 * writes the buffers, so calls on one NavMesh must not overlap in time.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

#include "engine/nav/nav_mesh_builder.h"

namespace engine {
namespace {

constexpr int queryNodes = 4096;
constexpr int maxPathPolys = 2048;
constexpr int maxCorners = 512;

// Detour reads three floats from this pointer, so x, y and z must stay adjacent and in that order.
// The parameter is a reference because a by-value copy would be gone on return.
const float* raw(const Vec3& v) { return &v.x; }
Vec3 vec(const float* f) { return {f[0], f[1], f[2]}; }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Rounds up to a multiple of 4: 13 becomes 16, and 12 stays 12.
std::uint64_t align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// The size Detour will read for a tile with this header; data of another size is not a mesh we made.
bool layoutMatches(std::span<const unsigned char> data) {
    if (data.size() < sizeof(dtMeshHeader)) return false;
    // Copied out because the bytes may not be aligned for a dtMeshHeader.
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    // A negative count would become a huge unsigned number in the size sum below.
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0) return false;
    // Widened to 64 bits before multiplying, so a large count cannot wrap round to a matching
    // size. Ten vertices, for example, add 10 * 12 = 120 bytes.
    const auto n = [](int count, std::size_t size) { return align4(static_cast<std::uint64_t>(count) * size); };
    const std::uint64_t expected = align4(sizeof(dtMeshHeader)) + n(h.vertCount, 3 * sizeof(float)) +
                                   n(h.polyCount, sizeof(dtPoly)) + n(h.maxLinkCount, sizeof(dtLink)) +
                                   n(h.detailMeshCount, sizeof(dtPolyDetail)) +
                                   n(h.detailVertCount, 3 * sizeof(float)) + n(h.detailTriCount, 4) +
                                   n(h.bvNodeCount, sizeof(dtBVNode)) +
                                   n(h.offMeshConCount, sizeof(dtOffMeshConnection));
    return expected == data.size();
}

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;  // every area, every flag
    // Scratch space kept between calls to spare an allocation per path; mutable because
    // calculatePath is const.
    mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(maxPathPolys);
    mutable std::vector<float> corners = std::vector<float>(maxCorners * 3);

    ~Impl() {
        // The query refers to the mesh, so it goes first. Either pointer may still be null when
        // fromData gives up early.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    dtPolyRef nearest(Vec3 point, Vec3 extents, float* onMesh) const {
        if (!finite(point) || !finite(extents)) return 0;
        dtPolyRef ref = 0;
        // Detour reports success with a zero ref when the search box holds no polygon. Callers
        // must test the ref before they read onMesh.
        if (dtStatusFailed(query->findNearestPoly(raw(point), raw(extents), &filter, &ref, onMesh))) return 0;
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type and can be deleted.
NavMesh::~NavMesh() = default;

NavBuildResult NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    std::string error;
    std::vector<unsigned char> data = buildNavMeshData(geometry, settings, error);
    if (data.empty()) return {nullptr, "navigation mesh: " + error};
    return fromData(data, settings);
}

NavBuildResult NavMesh::fromData(std::span<const unsigned char> data, const NavBuildSettings& settings) {
    if (!layoutMatches(data)) return {nullptr, "navigation mesh: the data is not a mesh of this version"};
    std::shared_ptr<NavMesh> out(new NavMesh());
    out->data_.assign(data.begin(), data.end());
    out->settings_ = settings;
    // Detour links tiles inside its copy, so the kept bytes stay as built.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    std::memcpy(copy, data.data(), data.size());
    Impl& impl = *out->impl_;
    impl.mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the mesh release the buffer with dtFree, which is why it was
    // allocated with dtAlloc.
    if (!impl.mesh || dtStatusFailed(impl.mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);  // Detour takes the data only when it accepts it
        return {nullptr, "navigation mesh: Detour rejected the mesh data"};
    }
    impl.query = dtAllocNavMeshQuery();
    // From here the mesh owns the copy, so this failure must not free it; destroying out releases
    // everything.
    if (!impl.query || dtStatusFailed(impl.query->init(impl.mesh, queryNodes)))
        return {nullptr, "navigation mesh: could not set up path queries"};
    return {std::move(out), {}};
}

NavPath NavMesh::calculatePath(Vec3 from, Vec3 to, Vec3 queryExtents) const {
    NavPath path;
    const Impl& impl = *impl_;
    float startPos[3];
    float endPos[3];
    const dtPolyRef startRef = impl.nearest(from, queryExtents, startPos);
    const dtPolyRef endRef = impl.nearest(to, queryExtents, endPos);
    if (!startRef || !endRef) return path;

    int polyCount = 0;
    const dtStatus found = impl.query->findPath(startRef, endRef, startPos, endPos, &impl.filter, impl.polys.data(),
                                                &polyCount, maxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0) return path;
    // findPath also succeeds when the goal cannot be reached, ending at the polygon it found
    // nearest to it. Comparing the last polygon with endRef tells the two cases apart.
    const dtPolyRef last = impl.polys[static_cast<std::size_t>(polyCount - 1)];
    float target[3] = {endPos[0], endPos[1], endPos[2]};
    // On a partial path endPos lies outside the last polygon, so the path aims at that polygon's
    // closest point instead.
    if (last != endRef) impl.query->closestPointOnPoly(last, endPos, target, nullptr);

    int cornerCount = 0;
    if (dtStatusFailed(impl.query->findStraightPath(startPos, target, impl.polys.data(), polyCount,
                                                    impl.corners.data(), nullptr, nullptr, &cornerCount, maxCorners)))
        return path;
    path.status = last == endRef ? NavPathStatus::Complete : NavPathStatus::Partial;
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back(vec(&impl.corners[static_cast<std::size_t>(i) * 3]));
        // Corners (0,0,0), (3,0,0) and (3,0,4) give a length of 3 + 4 = 7.
        if (i > 0) path.length += distance(path.corners[static_cast<std::size_t>(i) - 1], path.corners.back());
    }
    return path;
}

std::optional<NavSample> NavMesh::samplePosition(Vec3 point, float maxDistance) const {
    // Written as a negated test so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0.0f)) return std::nullopt;
    float onMesh[3];
    if (!impl_->nearest(point, Vec3{maxDistance, maxDistance, maxDistance}, onMesh)) return std::nullopt;
    const NavSample sample{vec(onMesh), distance(vec(onMesh), point)};
    // The search covers a box, whose corners reach beyond maxDistance. With a limit of 2, a hit
    // offset by (2,0,2) is about 2.83 away and is dropped.
    if (sample.distance > maxDistance) return std::nullopt;
    return sample;
}

int NavMesh::polygonCount() const {
    // The mesh is initialised from a single tile, found at index 0. The cast to const picks
    // Detour's public getTile overload. The header's polyCount includes the polygons that stand
    // for off-mesh links.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

Vec3 NavMesh::boundsMin() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    // Without a tile this gives the origin, which a caller cannot tell from a real bound there.
    return tile && tile->header ? vec(tile->header->bmin) : Vec3{};
}

Vec3 NavMesh::boundsMax() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    return tile && tile->header ? vec(tile->header->bmax) : Vec3{};
}

// The mesh still belongs to Impl. NavCrowd sets up its crowd and query on this reference, so the
// NavMesh must outlive them.
dtNavMesh& NavMesh::detourMesh() const { return *impl_->mesh; }

}  // namespace engine
