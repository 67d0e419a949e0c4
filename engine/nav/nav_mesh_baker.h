#pragma once
// Builds the level's navigation mesh from its static colliders when the level starts, with the
// agent size and reach the scene gives, and hands it to the navigation system. Builds are
// cached by a hash of the geometry and settings, in memory and, when set, in a folder.
#include <string>

#include "engine/core/component.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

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

    static void describe(TypeBuilder<NavMeshBaker>& type);
};

}  // namespace engine
