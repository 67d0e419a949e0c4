#pragma once
// Keeps built meshes by the hash of their geometry and settings, in memory and optionally on disk,
// so reloading a level does not voxelise it again.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshCache {
public:
    // With a directory, meshes are also stored there as "<hash>.navmesh" and read back by later runs.
    explicit NavMeshCache(std::filesystem::path directory = {});

    // The cached mesh for this input, else a fresh build (kept for next time). A cache file that
    // cannot be read or trusted is logged and rebuilt; one that cannot be written is logged and skipped.
    NavBuildResult getOrBuild(const NavGeometry& geometry, const NavBuildSettings& settings);

    void clearMemory() { meshes_.clear(); }
    std::filesystem::path fileFor(std::uint64_t hash) const;

    struct Counts {
        int builds = 0;
        int memoryHits = 0;
        int diskHits = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    std::shared_ptr<const NavMesh> readFile(std::uint64_t hash, const NavBuildSettings& settings) const;
    void writeFile(std::uint64_t hash, const NavMesh& mesh) const;

    std::filesystem::path directory_;
    std::map<std::uint64_t, std::shared_ptr<const NavMesh>> meshes_;
    Counts counts_;
};

}  // namespace engine
