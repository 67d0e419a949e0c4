#pragma once
// Bakes the navigation mesh of every mission's level into a folder, from the level as its
// mission scene places it and with that scene's baker settings, so the game ships the meshes and
// no first load of a level waits for a build. Run by the build after zedline is linked.
#include <filesystem>
#include <iosfwd>

// Writes a "<hash>.navmesh" per level (reusing those already there) and removes the folder's
// meshes no level uses any more. One line per mission on `out`; every failure on `err`.
// Returns the exit code: 0 when every mission's level has its mesh in the folder.
int bakeNavigation(const std::filesystem::path& contentRoot, const std::filesystem::path& folder, std::ostream& out,
                   std::ostream& err);
