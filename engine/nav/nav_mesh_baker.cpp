/*
 * Gathers a world's static box and mesh colliders as triangles, gets a navigation mesh for them
 * from a cache, and hands it to the navigation system. bake() drives this at start and on request,
 * while buildMesh() does the same work through a cache the caller supplies. The caches live in one
 * process-wide table keyed by folder, so they outlast the bakers and levels that use them.
 */
#include "engine/nav/nav_mesh_baker.h"

#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/shape_colliders.h"

namespace engine {
namespace {

bool isStatic(const Collider& c) { return !c.isTrigger && c.attachedRigidbody() == nullptr; }

void addMesh(NavGeometry& out, const MeshCollider& collider) {
    const Transform& t = collider.transform();
    const auto& mesh = collider.mesh();
    // The i + 2 bound drops an incomplete triangle at the end of the index list.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // Corners go to world space before the winding test, since rotation or mirrored scale can
        // change which way a triangle faces.
        Vec3 a = t.transformPoint(mesh.vertices[mesh.indices[i]]);
        Vec3 b = t.transformPoint(mesh.vertices[mesh.indices[i + 1]]);
        Vec3 c = t.transformPoint(mesh.vertices[mesh.indices[i + 2]]);
        // Physics meshes are two-sided; the navigation build reads winding as facing.
        if (cross(b - a, c - a).y < 0.0f) std::swap(b, c);
        // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product's y is -1, so b and c have
        // been exchanged by this point.
        out.addTriangle(a, b, c);
    }
}

// One cache per folder for the whole run, so reloading a level reuses its mesh.
struct RunCaches {
    std::filesystem::path shippedFolder;
    std::map<std::string, std::unique_ptr<NavMeshCache>> byFolder;
};

RunCaches& runCaches() {
    static RunCaches caches;
    return caches;
}

}  // namespace

NavGeometry collectStaticGeometry(const World& world, std::uint32_t layerMask) {
    NavGeometry out;
    for (const BoxCollider* box : world.findComponents<BoxCollider>()) {
        // Each layer is one bit of the mask, so layer 3 is tested with 1u << 3 = 8.
        if (!box->enabled() || !isStatic(*box) || !(layerMask & (1u << box->object().layer()))) continue;
        const Transform& t = box->transform();
        out.addBox(t.transformPoint(box->center), scale(box->size, t.lossyScale()), t.rotation());
    }
    for (const MeshCollider* mesh : world.findComponents<MeshCollider>()) {
        if (!mesh->enabled() || !isStatic(*mesh) || !(layerMask & (1u << mesh->object().layer()))) continue;
        addMesh(out, *mesh);
    }
    return out;
}

void NavMeshBaker::describe(TypeBuilder<NavMeshBaker>& type) {
    type.field("agentRadius", &NavMeshBaker::agentRadius)
        .field("agentHeight", &NavMeshBaker::agentHeight)
        .field("maxClimb", &NavMeshBaker::maxClimb)
        .field("maxSlope", &NavMeshBaker::maxSlope)
        .field("cellSize", &NavMeshBaker::cellSize)
        .field("cellHeight", &NavMeshBaker::cellHeight)
        .field("layerMask", &NavMeshBaker::layerMask)
        .field("cacheFolder", &NavMeshBaker::cacheFolder)
        .operation("Bake", &NavMeshBaker::Bake);
}

void NavMeshBaker::onStart() { bake(); }

NavBuildSettings NavMeshBaker::buildSettings() const {
    // Settings not assigned below, such as minRegionArea, keep their NavBuildSettings defaults.
    NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.maxClimb = maxClimb;
    settings.maxSlope = maxSlope;
    settings.cellSize = cellSize;
    settings.cellHeight = cellHeight;
    return settings;
}

NavBuildResult NavMeshBaker::buildMesh(NavMeshCache& cache) const {
    // The cast turns the default layerMask of -1 into 0xffffffff, which has every layer's bit set.
    return cache.getOrBuild(collectStaticGeometry(world(), static_cast<std::uint32_t>(layerMask)), buildSettings());
}

NavMeshCache& NavMeshBaker::runCache() const {
    RunCaches& caches = runCaches();
    // Indexing adds an empty entry for a new folder, which the next line fills. Bakers with no
    // folder share the entry under the empty name.
    auto& cache = caches.byFolder[cacheFolder];
    if (!cache) cache = std::make_unique<NavMeshCache>(cacheFolder, caches.shippedFolder);
    return *cache;
}

void NavMeshBaker::setShippedCacheFolder(std::filesystem::path folder) {
    RunCaches& caches = runCaches();
    if (folder == caches.shippedFolder) return;
    caches.shippedFolder = std::move(folder);
    // Each cache took the shipped folder when it was constructed, so existing ones must go for the
    // new folder to take effect. References obtained from runCache() dangle after this.
    caches.byFolder.clear();
}

// The shipped folder setting survives; only the caches are dropped.
void NavMeshBaker::clearRunCaches() { runCaches().byFolder.clear(); }

bool NavMeshBaker::bake() {
    NavSystem* nav = NavSystem::of(world());
    if (!nav) {
        logWarning("No navigation system: the level's navigation mesh was not built");
        return false;
    }
    NavBuildResult result = buildMesh(runCache());
    // Returning here leaves the navigation system with whatever mesh it had before.
    if (!result.mesh) {
        logError("The level's navigation mesh could not be built: " + result.error);
        return false;
    }
    nav->setNavMesh(std::move(result.mesh));
    return true;
}

}  // namespace engine
