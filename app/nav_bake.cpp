/*
 * Bakes the missions one after another through a single Runtime and a single NavMeshCache, so the
 * cache's counters run on from mission to mission. bakeMission hands back an error text, or an
 * empty string on success, and bakeNavigation compares the counters around each call to say where
 * the mesh came from. A mission that fails is reported and passed over, so one run shows every
 * failure. Unused files are removed only after a run without failures.
 */
#include "app/nav_bake.h"

#include <ostream>

#include "app/bench_timing.h"
#include "app/mission_levels.h"
#include "app/runtime.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_cache.h"
#include "game/state/mission_table.h"

namespace {

// Why the mission's level cannot be baked, or empty once its mesh is in the cache's folder.
std::string bakeMission(Runtime& runtime, const game::missions::MissionEntry& mission, engine::NavMeshCache& cache) {
    const LoadedMission loaded = loadMissionLevel(runtime, mission);
    if (!loaded.sceneErrors.empty()) return loaded.sceneFile + " does not load: " + loaded.sceneErrors.front().text();
    if (!loaded.level)
        return "no level placed (\"" + loaded.levelTemplate + "\" in " + loaded.sceneFile +
               "; zedline check-content says why)";
    const engine::NavMeshBaker* baker = runtime.world().findComponent<engine::NavMeshBaker>(true);
    if (!baker) return loaded.sceneFile + " has no NavMeshBaker";
    // The count covers the whole run, so only a rise during this build concerns this mission. A
    // build can succeed while its file is not written, which `built` alone does not show.
    const int failedBefore = cache.counts().writeFailures;
    const engine::NavBuildResult built = baker->buildMesh(cache);
    if (!built) return "no navigation mesh: " + built.error;
    if (cache.counts().writeFailures > failedBefore) return "its mesh could not be written (the log above says where)";
    return {};
}

}  // namespace

int bakeNavigation(const std::filesystem::path& contentRoot, const std::filesystem::path& folder, std::ostream& out,
                   std::ostream& err) {
    RuntimeOptions options;
    options.contentRoot = contentRoot;
    options.storeInMemory = true;  // baking never touches saved progress
    Runtime runtime(options);
    engine::NavMeshCache cache(folder);
    int failures = 0;
    for (const game::missions::MissionEntry& mission : game::missions::kMissions) {
        const auto start = bench::SteadyClock::now();
        const engine::NavMeshCache::Counts before = cache.counts();
        const std::string problem = bakeMission(runtime, mission, cache);
        if (!problem.empty()) {
            err << "zedline: bake-nav: mission " << mission.number << ": " << problem << '\n';
            ++failures;
            continue;
        }
        const engine::NavMeshCache::Counts& after = cache.counts();
        // With builds going from 2 to 3 this prints "built"; with builds unchanged and diskHits
        // going from 0 to 1, "up to date". If neither moved, the cache needed no build and no file
        // for this mission: "shared".
        const char* how = after.builds > before.builds ? "built" : after.diskHits > before.diskHits ? "up to date" : "shared";
        out << "mission " << mission.number << ": " << how << " (" << static_cast<int>(bench::secondsSince(start) * 1000) << " ms)\n";
    }
    if (failures > 0) {
        err << "zedline: bake-nav: " << failures << " of " << game::missions::kMissionCount
            << " missions have no baked mesh; they build theirs when they load\n";
        return 1;
    }
    // Reached only once every mission has asked the cache for its mesh; after a failure, a mesh
    // still needed could pass for unused.
    const int removed = cache.removeUnusedFiles();
    out << "baked the navigation of " << game::missions::kMissionCount << " missions into " << folder.string();
    if (removed > 0) out << " (" << removed << " unused meshes removed)";
    out << '\n';
    return 0;
}
