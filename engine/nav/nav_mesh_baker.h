#pragma once
// Builds the level's navigation mesh from its static colliders when the level starts, with the
// agent size and reach the scene gives, and hands it to the navigation system. Builds are
// cached by a hash of the geometry and settings, in memory and, when set, in a folder; the
// meshes shipped with the game are read before anything is built.
#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshCache;
class World;

// The static colliders (no body on them or their parents, not triggers) on the layers of
// `layerMask`, as navigation triangles. Boxes become closed boxes; meshes keep their triangles,
// turned to face up; spheres and capsules are left out (props, not floors or walls).
NavGeometry collectStaticGeometry(const World& world, std::uint32_t layerMask = 0xffffffffu);

class NavMeshBaker : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int layerMask = -1;       // all layers
    std::string cacheFolder;  // empty: cache in memory only

    void onStart() override;
    // Builds again (after the level changed).
    void Bake() { bake(); }
    // False when no mesh could be made (the log says why).
    bool bake();

    NavBuildSettings buildSettings() const;
    // The mesh of the world's static geometry as it stands, through `cache`: what bake() hands
    // the navigation system, for tools that bake or check levels without playing them.
    NavBuildResult buildMesh(NavMeshCache& cache) const;
    // The run's cache that bake() goes through (one per folder, shared by every baker).
    NavMeshCache& runCache() const;

    // The folder of meshes shipped with the game, read before any build and never written;
    // empty (the default) for none. Set once, before levels load.
    static void setShippedCacheFolder(std::filesystem::path folder);
    // Forgets every mesh the run has cached in memory, as a fresh start of the game would.
    static void clearRunCaches();

    static void describe(TypeBuilder<NavMeshBaker>& type);
};

}  // namespace engine
