#pragma once
// Registers the navigation components with the type table, so content can name them.
#include <string>

namespace engine {

class NavMeshBaker;

void registerNavTypes();

// What the baker's settings would make the navigation build refuse, or nothing. The loader runs
// it, so a level that could never get its mesh is refused when it loads.
std::string validateBakerSettings(const NavMeshBaker& baker);

}  // namespace engine
