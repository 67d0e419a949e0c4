#include "engine/nav/nav_types.h"

#include "engine/core/type_registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine {

void registerNavTypes() {
    registerType<NavAgent>("NavAgent");
    registerType<NavMeshObstacle>("NavMeshObstacle");
    registerType<NavMeshBaker>("NavMeshBaker");
}

}  // namespace engine
