/*
 * Turns level triangles into one tile of serialised Detour data, using Recast for the geometry.
 * The triangles are rasterised into a voxel grid, filtered and eroded to where the agent fits,
 * then split into regions, traced as contours and rebuilt as polygons with a height detail mesh.
 * Each stage reads the result of the one before, so their order is fixed. Off-mesh links are added
 * when the tile is packed. A failure at any checked stage returns an empty vector with the error
 * text set.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace engine {
namespace {

// Keeps the first error Recast reports, for the caller's message.
class BuildContext final : public rcContext {
public:
    // Passing true turns logging on; with it off, doLog would not be called and firstError would
    // stay empty.
    BuildContext() : rcContext(true) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Later errors are ignored because they often only follow from the first.
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, static_cast<std::size_t>(length));
    }
};

// Makes a Recast free function part of the deleter's type, so the unique_ptr aliases below need no
// stored function pointer and every early return releases its objects.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The most cells a single mesh is built from; beyond it memory grows past what a level needs.
constexpr double maxGridCells = 4096.0 * 4096.0;

rcConfig makeConfig(const NavBuildSettings& s, const float* bmin, const float* bmax) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    const float cellArea = s.cellSize * s.cellSize;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / cellArea);
    // Merging uses four times the minimum area but never less than 8 square units: a minRegionArea
    // of 1 gives max(4, 8) = 8, and one of 3 gives 12.
    cfg.mergeRegionArea = static_cast<int>(std::max(s.minRegionArea * 4.0f, 8.0f) / cellArea);
    // Detour polygons hold at most 6 vertices, so a larger value could not be packed.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

}  // namespace

std::vector<unsigned char> buildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings,
                                            std::string& error) {
    if (error = validate(settings); !error.empty()) return {};
    if (error = validate(geometry); !error.empty()) return {};

    const auto* verts = &geometry.vertices.front().x;
    // Recast reads the vertices as a flat float array, which works only if Vec3 has no padding.
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    const int vertCount = static_cast<int>(geometry.vertices.size());
    const int triCount = static_cast<int>(geometry.indices.size() / 3);
    float bmin[3];
    float bmax[3];
    rcCalcBounds(verts, vertCount, bmin, bmax);
    // Headroom above the highest floor, so agents standing on it have their height, and a cell
    // of margin round the sides, so flat or thin geometry still has a grid to fall on.
    bmax[1] += settings.agentHeight;
    for (int axis : {0, 2}) {
        bmin[axis] -= settings.cellSize;
        bmax[axis] += settings.cellSize;
    }
    // Counted in double so that a huge level cannot overflow an int before the limit is checked.
    const double columns = std::ceil((bmax[0] - bmin[0]) / settings.cellSize);
    const double rows = std::ceil((bmax[2] - bmin[2]) / settings.cellSize);
    // Only the product is limited: 16384 x 1024 cells equals the maximum and passes, while 5000 x
    // 4000 is refused. This must come before the height field is allocated.
    if (columns * rows > maxGridCells) {
        error = "the level is " + std::to_string(static_cast<long long>(columns)) + " x " +
                std::to_string(static_cast<long long>(rows)) + " cells; at most " +
                std::to_string(static_cast<long long>(maxGridCells)) + " in all (use a larger cell size)";
        return {};
    }
    rcConfig cfg = makeConfig(settings, bmin, bmax);

    BuildContext ctx;
    // Reads ctx when called, so the message carries the first error Recast logged up to then, if
    // there was one.
    const auto fail = [&](const char* step) {
        error = std::string(step) + " failed" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
        return std::vector<unsigned char>{};
    };

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("creating the height field");
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterised, so they block the agent as walls.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, geometry.indices.data(), triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, geometry.indices.data(), areas.data(), triCount, *solid,
                              cfg.walkableClimb))
        return fail("rasterising the triangles");
    // This filter can make spans walkable again, such as kerbs low enough to step on, so it runs
    // before the two that take walkability away. After it, the ledge filter would otherwise be
    // partly undone.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting the height field");
    // The compact field now holds what later stages need, so the voxel spans are freed early to
    // lower peak memory.
    solid.reset();
    // Pulls the floor's edges in by the agent's radius, so the finished mesh describes where the
    // agent's centre may be.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    // The region builder grows its regions from these distances, so the field must exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
    // The border size is 0 because the whole level is one tile with no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("building regions");

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return fail("building polygons");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    // Samples floor heights from the compact field, which therefore has to live until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("building the detail mesh");
    // Detour refuses a tile with no polygons, so testing here gives a message that names the
    // cause.
    if (pmesh->npolys == 0) {
        error = "no walkable floor: nothing is flat and wide enough for the agent";
        return {};
    }
    // Polygons store vertex indices in 16 bits, with 0xffff reserved as the empty marker.
    if (pmesh->nverts >= 0xffff) {
        error = "the mesh has too many vertices for one tile (use a larger cell size)";
        return {};
    }
    // Detour's query filter skips polygons with no included flag, so floor left at 0 could never
    // be walked.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? navWalkFlag : 0;

    // The link arrays run in parallel: entry i of each describes link i, with six floats per link
    // in linkVerts.
    const std::size_t linkCount = geometry.offMeshLinks.size();
    std::vector<float> linkVerts;
    std::vector<float> linkRadii;
    std::vector<unsigned short> linkFlags(linkCount, navWalkFlag);
    std::vector<unsigned char> linkAreas(linkCount, RC_WALKABLE_AREA);
    std::vector<unsigned char> linkDirs;
    std::vector<unsigned int> linkIds;
    for (std::size_t i = 0; i < linkCount; ++i) {
        const NavOffMeshLink& l = geometry.offMeshLinks[i];
        linkVerts.insert(linkVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        linkRadii.push_back(l.radius);
        // Without the bidirectional flag, a link is crossed only from start to end.
        linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        // The id is the link's index in geometry.offMeshLinks.
        linkIds.push_back(static_cast<unsigned int>(i));
    }

    // Zeroed first, so fields not set below, such as the tile's grid position and layer, are 0.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(linkCount);
    // Detour takes these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    // Polygon vertices are stored as cell offsets from pmesh's own bounds, so these are passed
    // instead of the local bmin and bmax.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        error = "packing the mesh data failed";
        return {};
    }
    std::vector<unsigned char> out(navData, navData + navDataSize);
    // Detour allocated the buffer and left it to the caller, so it goes back through dtFree once
    // copied.
    dtFree(navData);
    return out;
}

}  // namespace engine
