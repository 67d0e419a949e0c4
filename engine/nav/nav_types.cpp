/*
 * Registers the navigation components by name and checks a baker's settings by copying them into
 * build settings and running the build's own validation.
 */
#include "engine/nav/nav_types.h"

#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine {

void registerNavTypes() {
    registerType<NavAgent>("NavAgent");
    registerType<NavMeshObstacle>("NavMeshObstacle");
    registerType<NavMeshBaker>("NavMeshBaker");
    // The cast is unchecked: it relies on this name being the one NavMeshBaker is registered under
    // above.
    addContentCheck("NavMeshBaker",
                    [](const Component& c) { return validateBakerSettings(static_cast<const NavMeshBaker&>(c)); });
}

std::string validateBakerSettings(const NavMeshBaker& baker) {
    // Settings not copied from the baker keep their defaults and are validated with those.
    NavBuildSettings settings;
    settings.agentRadius = baker.agentRadius;
    settings.agentHeight = baker.agentHeight;
    settings.maxClimb = baker.maxClimb;
    settings.maxSlope = baker.maxSlope;
    settings.cellSize = baker.cellSize;
    settings.cellHeight = baker.cellHeight;
    return validate(settings);
}

}  // namespace engine
