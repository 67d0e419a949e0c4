/*
 * Gathers content errors from several passes into one ContentCheckResult. checkContent validates
 * the scene files, builds each template in a world of its own, then holds the build list, the
 * animation events and the declared names against what exists. The mission pass comes last because
 * it leaves out the broken scenes that the earlier passes collected. For the other missions
 * checkMission loads the level in one shared Runtime and checks its named children, its navigation
 * and its waves; the waves are counted through by arithmetic, without stepping frames.
 */
#include "app/content_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>

#include "app/game_types.h"
#include "app/mission_levels.h"
#include "app/runtime.h"
#include "engine/content/content_library.h"
#include "engine/content/object_builder.h"
#include "engine/content/scene_manager.h"
#include "engine/anim/animation_library.h"
#include "engine/core/component_type.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_cache.h"
#include "game/enemies/spawner.h"
#include "game/enemies/wave_table.h"
#include "game/enemies/zombie_instantiate.h"
#include "game/enemies/zombie_spawner.h"
#include "game/enemies/zombie_wave_manager.h"
#include "game/menus/mission_description.h"
#include "game/menus/scene_list.h"
#include "game/missions/flythrough_camera_controller.h"
#include "game/missions/player_angle.h"
#include "game/missions/skip.h"
#include "game/state/mission_table.h"

namespace fs = std::filesystem;

namespace {

// A folder that does not exist gives an empty list, so content without templates is no error here.
// The list is sorted because directory iteration has no set order, and the errors should come out
// the same way on each run.
std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

void append(engine::ContentErrors& to, const engine::ContentErrors& from) { to.insert(to.end(), from.begin(), from.end()); }

// These overloads are what lets checkDeclared be written once for both calls and fields: memberOf
// picks the name to look for, and provides looks it up in the matching table of the type.
std::string_view memberOf(const engine::CallName& name) { return name.operation; }
std::string_view memberOf(const engine::FieldName& name) { return name.field; }
bool provides(const engine::ComponentType& type, const engine::CallName& name) {
    return type.operation(name.operation) != nullptr;
}
bool provides(const engine::ComponentType& type, const engine::FieldName& name) {
    return type.field(name.field) != nullptr;
}

// Each declared name against the type table: a registered receiver must provide it; a receiver
// not registered yet belongs to a subsystem still to be built.
template <class Name>
void checkDeclared(std::span<const Name> names, const char* kind, ContentCheckResult& result) {
    for (const Name& name : names) {
        const std::string receiver(name.receiver);
        const std::string member(memberOf(name));
        const engine::ComponentType* type = engine::types().find(receiver);
        if (!type) {
            result.waiting.push_back(receiver + "." + member + " (waiting for its subsystem)");
        } else if (!provides(*type, name)) {
            result.errors.push_back({"code", "", std::string("declared ") + kind + " \"" + receiver + "." + member +
                                                     "\": " + receiver + " has no " + kind + " \"" + member + "\""});
        }
    }
}

void checkDeclaredNames(const DeclaredNames& declared, ContentCheckResult& result) {
    checkDeclared(declared.calls, "operation", result);
    checkDeclared(declared.fields, "field", result);
}

// Animation events call an operation by name on the object the clip plays on; some component
// type must have it.
void checkAnimationEvents(ContentCheckResult& result) {
    // One set of operation names over all registered types. An event does not say which component
    // receives it, so the check proves only that some type has the operation, not that the object
    // playing the clip carries that type.
    std::set<std::string, std::less<>> provided;
    for (const std::string& typeName : engine::types().names())
        for (const auto& operation : engine::types().find(typeName)->operations) provided.insert(operation.name);
    const engine::AnimationLibrary& clips = engine::animationLibrary();
    for (const std::string& clipName : clips.clipNames()) {
        const auto clip = clips.findClip(clipName);
        for (std::size_t i = 0; i < clip->events.size(); ++i)
            if (!provided.contains(clip->events[i].operation))
                result.errors.push_back({"clip \"" + clipName + "\"", "/events/" + std::to_string(i) + "/operation",
                                         "no component has operation \"" + clip->events[i].operation + "\""});
    }
}

// [SECTION] Mission levels: what the level set-up, the navigation and the waves need of each.

// One mission's level under check: where its errors point.
struct LevelUnderCheck {
    // Both references belong to checkMission's caller chain, so this must not outlive the loaded
    // mission or the result. Since errors is a reference, error() can append to it although it is
    // const.
    const LoadedMission& loaded;
    std::string file;  // the level template's file
    engine::ContentErrors& errors;

    int number() const { return loaded.mission->number; }
    void error(const std::string& objectPath, const std::string& message) const {
        errors.push_back({file, objectPath, "mission " + std::to_string(number()) + ": " + message});
    }
};

// "Enemies/Spawner North East": where an object sits under the level.
std::string pathUnder(const engine::SceneObject& level, const engine::SceneObject& object) {
    // Built from the object upwards, putting each parent's name in front, and stopping before the
    // level itself. An object that is not under the level gets its path from its own topmost
    // parent.
    std::string path = object.name();
    for (const engine::SceneObject* at = object.parent(); at && at != &level; at = at->parent())
        path = at->name() + "/" + path;
    return path;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The three children the level set-up finds by name, each with what it needs there. Returns the
// player's start, if there is one.
const engine::SceneObject* checkLevelChildren(const LevelUnderCheck& level) {
    const engine::SceneObject& root = *level.loaded.level;
    // Reports a missing child itself and returns null, so the uses below only have to skip what
    // needs the child. One missing child does not hide problems with the other two.
    const auto child = [&](const char* name) {
        const engine::SceneObject* found = root.findChild(name);
        if (!found) level.error("", std::string("no direct child ") + inQuotes(name) + ": the level set-up needs one");
        return found;
    };
    const engine::SceneObject* start = child("PlayerPosition");
    if (start && !start->getComponent<game::PlayerAngle>())
        level.error("PlayerPosition", "no PlayerAngle: the player's start gives the look limits and the start yaw");
    if (const engine::SceneObject* flying = child("FlyingCamera")) {
        const engine::SceneObject* camera = flying->findChild("Camera");
        // A missing camera and a camera without the component both end as null here and share one
        // message. The tests that follow go step by step, since each one dereferences what the one
        // before it found.
        const auto* flight = camera ? camera->getComponent<game::FlythroughCameraController>() : nullptr;
        if (!flight)
            level.error("FlyingCamera", "no child \"Camera\" with a FlythroughCameraController: the intro has no flight");
        else if (!flight->WaveManger)
            level.error("FlyingCamera/Camera", "the flight's WaveManger names no object: no waves start after the intro");
        else if (!flight->WaveManger->getComponent<game::WaveCycle>())
            level.error("FlyingCamera/Camera", "the flight's WaveManger " + inQuotes(pathUnder(root, *flight->WaveManger)) +
                                                   " has no wave manager: no waves start after the intro");
    }
    if (const engine::SceneObject* other = child("otherobject"); other && !other->getComponent<game::Skip>())
        level.error("otherobject", "no Skip: the intro's skip has nothing to end");
    // Returned even when its PlayerAngle is missing, because the navigation check needs only the
    // position.
    return start;
}

// Every place the level creates enemies at.
std::vector<const engine::SceneObject*> spawnPlaces(const engine::SceneObject& level) {
    std::vector<const engine::SceneObject*> places;
    for (const game::Spawner* spawner : level.getComponentsInChildren<game::Spawner>(true))
        places.push_back(&spawner->object());
    // A ZombieInstantiate gives one place for each point it lists, not its own position. Empty
    // entries in the list are skipped.
    for (const game::ZombieInstantiate* points : level.getComponentsInChildren<game::ZombieInstantiate>(true))
        for (const auto& point : points->Point)
            if (point) places.push_back(point.get());
    return places;
}

// Why the mesh has no whole path between the two points, or empty when it has.
std::string noWayBetween(const engine::NavMesh& mesh, engine::Vec3 from, engine::Vec3 to, const std::string& toWhat) {
    const engine::NavPath path = mesh.calculatePath(from, to);
    if (path.status == engine::NavPathStatus::Complete) return {};
    if (path.status == engine::NavPathStatus::Invalid) return "it stands off the navigation mesh";
    return "the navigation mesh has no way " + toWhat;
}

// The mesh the mission scene's baker makes of the level: whole paths between the player's start
// and every spawner, both ways (off-mesh links may run one way only).
void checkLevelNavigation(const LevelUnderCheck& level, const engine::World& world, const engine::SceneObject& start) {
    const engine::NavMeshBaker* baker = world.findComponent<engine::NavMeshBaker>(true);
    if (!baker) {
        level.errors.push_back({level.loaded.sceneFile, "", "no NavMeshBaker: mission " + std::to_string(level.number()) +
                                                                "'s level gets no navigation mesh"});
        return;
    }
    // The baker is handed its own run cache, so the mesh checked here comes by the baker's route
    // rather than from settings made up for the check.
    const engine::NavBuildResult built = baker->buildMesh(baker->runCache());
    if (!built) {
        level.error("", "no navigation mesh can be built from the level: " + built.error);
        return;
    }
    const engine::NavMesh& mesh = *built.mesh;
    const engine::Vec3 from = start.transform().position();
    // Tested ahead of the spawners, because a start off the mesh would make every path fail and
    // bury the one real cause under an error for each spawner.
    if (!mesh.samplePosition(from, engine::NavMesh::defaultQueryExtents.y)) {
        level.error("PlayerPosition", "the player's start is not on the navigation mesh");
        return;
    }
    for (const engine::SceneObject* place : spawnPlaces(*level.loaded.level)) {
        const engine::Vec3 at = place->transform().position();
        std::string why = noWayBetween(mesh, from, at, "from \"PlayerPosition\" to it");
        // The way back is tried only when the way there is whole, so each place gets at most one
        // error, with the first reason found.
        if (why.empty()) why = noWayBetween(mesh, at, from, "from it to \"PlayerPosition\"");
        if (!why.empty()) level.error(pathUnder(*level.loaded.level, *place), "the spawner cannot reach the player: " + why);
    }
}

// How many of a mission's kills one wave manager can bring: its waves in turn, the last wrapping
// to the first, until its TotalEnemies cap or the kills are reached, or a wave it can never clear.
struct WaveReach {
    // Creations counted up to the goal, which is the smaller of the manager's TotalEnemies and the
    // mission's kills.
    int creations = 0;
    std::string stoppedBy;  // why it stops short, when it does
};

// Whether a spawner of a wave creates at all: the spawner's own gate with nothing alive yet.
bool spawnerCreates(const game::ZombieSpawner* spawner, const game::SpawnerWave& wave) {
    // A wave entry without a prefab, or a missing spawner, creates no one whatever its gate says.
    if (!spawner || wave.NPCPrefab.empty()) return false;
    game::SpawnGate gate;
    gate.maxActiveNpcs = wave.maxActiveNpcs;
    gate.unlimitedSpawning = false;
    gate.NpcsToSpawn = wave.NpcsToSpawn;
    gate.spawnDelay = wave.spawnDelay;
    gate.spawnTime = spawner->spawnTime;
    // Asks the game's own rule, so the check cannot drift from it. The time passed is the largest
    // a double holds, to keep the spawn delay from being what shuts the gate.
    return game::spawnIsDue(gate, std::numeric_limits<double>::max());
}

WaveReach waveReach(const game::ZombieWaveManager& manager, int kills) {
    WaveReach reach;
    const int waveCount = static_cast<int>(manager.waves.size());
    if (waveCount == 0) return {0, "it has no waves"};
    // Counting stops at the kill target even when the manager could go on. With waves of 10 and
    // 15, TotalEnemies 40 and 30 kills, the goal is 30: the count goes 10, 25, and then wave 1
    // again makes 35, which is cut to 30.
    const int goal = std::min(manager.TotalEnemies, kills);
    int waveNumber = 0;
    while (game::missionAllowsCreation(reach.creations, goal)) {
        bool wrapped = false;
        // Wave numbers count from 1, with 0 standing for before the first wave, hence the minus
        // one at the lookup. Wrapping is allowed here, so the flag is not looked at afterwards.
        waveNumber = game::nextWaveNumber(waveNumber, waveCount, wrapped);
        std::string error;
        const auto plan = game::planWave(manager.waves[static_cast<std::size_t>(waveNumber - 1)],
                                         manager.NpcSpawners.size(), error);
        const std::string wave = "wave " + std::to_string(waveNumber);
        if (!plan) return {reach.creations, wave + " cannot be prepared: " + error};
        int created = 0;
        // Entry i of the plan belongs to NpcSpawners[i]. Shares of spawners that cannot create are
        // left out of the sum, which is how the comparison below notices them.
        for (std::size_t i = 0; i < plan->spawners.size(); ++i)
            if (plan->spawners[i].NpcsToSpawn > 0 && spawnerCreates(manager.NpcSpawners[i].get(), plan->spawners[i]))
                created += plan->spawners[i].NpcsToSpawn;
        reach.creations = std::min(reach.creations + created, goal);
        // The next wave starts when all of this one's creations are dead.
        if (created < plan->npcsToSpawn || plan->npcsToSpawn == 0) {
            if (game::missionAllowsCreation(reach.creations, goal))
                reach.stoppedBy = wave + " never ends: " +
                                  (plan->npcsToSpawn == 0 ? std::string("it creates no one")
                                                          : "a spawner of it cannot create its share");
            break;
        }
    }
    // Reached without another reason, the cap is what held the count below the kills. A stuck wave
    // keeps its own message, as the nearer cause.
    if (reach.stoppedBy.empty() && manager.TotalEnemies < kills)
        reach.stoppedBy = "TotalEnemies is " + std::to_string(manager.TotalEnemies);
    return reach;
}

// The level's wave managers together must bring the mission's kill target.
void checkLevelWaves(const LevelUnderCheck& level) {
    // Each manager is counted against the full target and the results are added. For 50 kills,
    // managers that bring 20 and 30 pass together though each alone falls short; their reasons are
    // gathered in shortBy and used only if the sum is too small.
    const int kills = level.loaded.mission->kills;
    const auto managers = level.loaded.level->getComponentsInChildren<game::ZombieWaveManager>(true);
    if (managers.empty()) {
        level.error("", "no ZombieWaveManager: nothing brings the " + std::to_string(kills) + " kills");
        return;
    }
    int total = 0;
    std::string shortBy;
    for (const game::ZombieWaveManager* manager : managers) {
        const WaveReach reach = waveReach(*manager, kills);
        total += reach.creations;
        if (!reach.stoppedBy.empty())
            shortBy += (shortBy.empty() ? "" : "; ") + inQuotes(pathUnder(*level.loaded.level, manager->object())) +
                       " brings " + std::to_string(reach.creations) + " (" + reach.stoppedBy + ")";
    }
    if (total < kills)
        level.error("", "the waves bring " + std::to_string(total) + " of the " + std::to_string(kills) +
                            " kills: " + shortBy);
}

void checkMission(Runtime& runtime, const game::missions::MissionEntry& mission, ContentCheckResult& result) {
    // The level is checked while it stands in the runtime's world, so all checks on it must finish
    // before the next mission is loaded.
    const LoadedMission loaded = loadMissionLevel(runtime, mission);
    // A scene without a level list has no levels to check.
    if (!loaded.sceneErrors.empty() || !loaded.hasLevelList) return;
    const std::string number = std::to_string(mission.number);
    if (loaded.levelTemplate.empty()) {
        result.errors.push_back({loaded.sceneFile, "GP_Manager/LevelZombieInfo/GOLevel",
                                 "no level template for mission " + number + " (the list has " +
                                     std::to_string(loaded.levelCount) + ")"});
        return;
    }
    // Counted once a template is named, so a level that then fails to build is still among the
    // levels checked.
    ++result.levelsChecked;
    if (!loaded.level) {
        result.errors.push_back({templateFile(loaded.levelTemplate), "",
                                 "mission " + number + ": the level does not build in " + loaded.sceneFile});
        append(result.errors, loaded.levelErrors);
        return;
    }
    const LevelUnderCheck level{loaded, templateFile(loaded.levelTemplate), result.errors};
    // Without a start there is no point to measure paths from, so navigation is skipped; the
    // missing child is already reported. The waves do not depend on it and are checked either way.
    if (const engine::SceneObject* start = checkLevelChildren(level)) checkLevelNavigation(level, runtime.world(), *start);
    checkLevelWaves(level);
}

// Missions played in a scene that does not load are left out: the scene's errors stand already.
void checkMissionLevels(const fs::path& contentRoot, const fs::path& shippedNavCache,
                        const std::set<std::string, std::less<>>& brokenScenes, ContentCheckResult& result) {
    RuntimeOptions options;
    options.contentRoot = contentRoot;
    options.storeInMemory = true;
    options.shippedNavCache = shippedNavCache;
    // One runtime serves all the missions in turn, with its store kept in memory.
    Runtime runtime(options);
    for (const game::missions::MissionEntry& mission : game::missions::kMissions) {
        const auto scene = static_cast<std::size_t>(game::missionSceneIndex(mission));
        // The lookup goes by the scene's file name as the build list spells it, so the names put
        // into brokenScenes must have that same form.
        if (!brokenScenes.contains(runtime.scenes().buildList().at(scene).file)) checkMission(runtime, mission, result);
    }
}

}  // namespace

ContentCheckResult checkContent(const fs::path& contentRoot, const DeclaredNames& declared,
                                const fs::path& shippedNavCache) {
    ContentCheckResult result;
    engine::ContentLibrary library(contentRoot);
    std::error_code ec;
    // Without this folder nothing else would mean much, so a wrong path gives this one error
    // instead of a missing scene for each entry of the build list.
    if (!fs::is_directory(contentRoot / "scenes", ec)) {
        result.errors.push_back({contentRoot.string(), "", "no scenes folder: is this the content folder?"});
        return result;
    }
    append(result.errors, prepareContent(library));
    std::set<std::string, std::less<>> brokenScenes;
    for (const fs::path& file : jsonFilesUnder(contentRoot / "scenes")) {
        ++result.filesChecked;
        // Relative to the content root and with forward slashes on every platform, so that it
        // matches the build list's file names when missions are filtered.
        const std::string name = fs::relative(file, contentRoot).generic_string();
        const engine::ContentErrors errors = engine::SceneManager::validate(library, name);
        if (!errors.empty()) brokenScenes.insert(name);
        append(result.errors, errors);
    }
    for (const fs::path& file : jsonFilesUnder(contentRoot / "templates")) {
        ++result.filesChecked;
        std::string name = fs::relative(file, contentRoot / "templates").generic_string();
        // Template names carry no extension: "enemies/walker.json" becomes "enemies/walker".
        // jsonFilesUnder lets only .json files through, so there is always a suffix to cut.
        name.resize(name.size() - std::string_view(".json").size());
        // A new world for each template keeps the objects of one from being found while another is
        // checked.
        engine::World scratch;
        engine::ObjectBuilder builder(scratch, library);
        builder.setCheckingTemplateAlone(true);
        // Fields are applied only to a template that was added, but the builder's errors are
        // collected in both cases.
        if (builder.addTemplate(name)) builder.applyFields();
        append(result.errors, builder.errors());
    }
    // Every scene of the build list must exist.
    for (const auto& entry : game::sceneBuildList())
        if (!fs::is_regular_file(contentRoot / entry.file, ec)) {
            result.errors.push_back({entry.file, "", "scene \"" + entry.name + "\" of the build list is missing"});
            // Marked as broken too, or checkMissionLevels would try to load a scene whose file is
            // not there.
            brokenScenes.insert(entry.file);
        }
    checkAnimationEvents(result);
    checkDeclaredNames(declared, result);
    checkMissionLevels(contentRoot, shippedNavCache, brokenScenes, result);
    return result;
}

int reportContentCheck(const ContentCheckResult& result, const fs::path& contentRoot, std::ostream& out,
                       std::ostream& err) {
    // Only errors decide the exit code. Waiting names are printed on the normal output and leave
    // it at 0.
    for (const auto& e : result.errors) err << e.text() << '\n';
    for (const auto& name : result.waiting) out << "not built yet: " << name << '\n';
    if (result.levelsChecked > 0) out << "checked the levels of " << result.levelsChecked << " missions\n";
    out << "checked " << result.filesChecked << " content files under " << contentRoot.string() << ": "
        << result.errors.size() << " errors\n";
    return result.errors.empty() ? 0 : 1;
}
