#pragma once
// Keeps built meshes by the hash of their geometry and settings, in memory and optionally on disk,
// so reloading a level does not voxelise it again. A read-only folder of meshes shipped with the
// game is consulted before anything is built, so even the first load of a level finds its mesh.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshCache {
public:
    // With a directory, meshes are also stored there as "<hash>.navmesh" and read back by later runs.
    // With a shipped directory, its files are read (never written) before the directory's.
    explicit NavMeshCache(std::filesystem::path directory = {}, std::filesystem::path shippedDirectory = {});

    // The cached mesh for this input, else a fresh build (kept for next time). A cache file that
    // cannot be read or trusted is logged and rebuilt; one that cannot be written is logged and
    // skipped; a shipped folder without this mesh is logged before the build.
    NavBuildResult getOrBuild(const NavGeometry& geometry, const NavBuildSettings& settings);

    void clearMemory() { meshes_.clear(); }
    std::filesystem::path fileFor(std::uint64_t hash) const { return directory_ / fileName(hash); }
    static std::string fileName(std::uint64_t hash);

    // Removes the directory's cache files of meshes this cache has not served or built, so a
    // folder baked again keeps only what its levels use. Returns how many went.
    int removeUnusedFiles() const;

    struct Counts {
        int builds = 0;
        int memoryHits = 0;
        int diskHits = 0;
        int shippedHits = 0;
        int writeFailures = 0;  // builds that could not be stored in the directory
    };
    const Counts& counts() const { return counts_; }

private:
    std::shared_ptr<const NavMesh> readFile(const std::filesystem::path& path, std::uint64_t hash,
                                            const NavBuildSettings& settings) const;
    bool writeFile(std::uint64_t hash, const NavMesh& mesh) const;

    std::filesystem::path directory_;
    std::filesystem::path shippedDirectory_;
    std::map<std::uint64_t, std::shared_ptr<const NavMesh>> meshes_;
    Counts counts_;
};

}  // namespace engine
