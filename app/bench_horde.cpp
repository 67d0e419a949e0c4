/*
 * Runs the game's own runtime with zombies hunting a player who is put back in place after every
 * frame, and splits the frame time into navigation, physics, characters, animation and the rest.
 * runHordeBench builds the scene, runs one frame to get the navigation mesh, places the zombies on
 * it, and only then adds the hook marks and the timed services. Marks and wrappers add to one
 * shared HordeLedger, and a frame's share is the difference between the ledger before and after
 * it. Between frames, outside the timing, the loop counts landed blows and holds the player still.
 */
#include "app/bench_horde.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bench_timing.h"
#include "engine/anim/anim_hook_order.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/math/quat.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_registry.h"
#include "game/player/krelplayer.h"

namespace {

using bench::meanOf;
using bench::medianOf;
using bench::secondsSince;
using bench::SteadyClock;
using bench::TimedSystem;

// Shorter than the 0.02 s fixed step: 60 frames make one second and so about 50 fixed steps, which
// leaves about one frame in six without fixed hooks or a physics step.
constexpr double frameSeconds = 1.0 / 60.0;
// Two seconds: the characters' loops wait a second after the load and are blind for a second
// after they spawn, so the measured frames start with the hunt under way.
constexpr int warmUpFrames = 120;

// The mission scene's own settings: its fixed step and its navigation baker.
constexpr float missionFixedStep = 0.02f;
constexpr float bakerAgentRadius = 0.4f;
constexpr float bakerAgentHeight = 1.8f;
constexpr float bakerMaxClimb = 0.4f;
constexpr float bakerMaxSlope = 45.0f;

constexpr std::array zombieTemplates{"characters/zombie_walker", "characters/zombie_runner",
                                     "characters/zombie_heavy"};
constexpr float nearestStart = 10.0f;  // metres from the player
constexpr float furthestStart = 30.0f;
constexpr float goldenAngle = 2.39996323f;  // radians: successive zombies never line up
constexpr float goldenFraction = 0.61803399f;
constexpr float snapDistance = 20.0f;  // how far a start point may be moved onto the mesh

constexpr int playerLayer = 11;
constexpr int playerLeanLayer = 20;

// The seconds each part took, summed as the frames run.
struct HordeLedger {
    double navigation = 0;
    double physics = 0;
    double characters = 0;
    double animation = 0;
    SteadyClock::time_point fixedHooksStart{};
    // Set by the first fixed hook and cleared when the physics begins, so each stretch of fixed
    // hooks is added once.
    bool inFixedHooks = false;
    SteadyClock::time_point frameHooksStart{};
    SteadyClock::time_point animationStart{};
};

// Marks in the hook order: the first hook of the fixed step and of the frame, and the two sides
// of the animation, which writes its poses after every other after-frame hook. Their types are
// registered for their place in that order, so they are made empty and given the ledger after.
class HookMark : public engine::Component {
public:
    // Must be set before the next step, as the hooks use it without a null test.
    HordeLedger* ledger = nullptr;
};

class FirstHookMark final : public HookMark {
public:
    static void describe(engine::TypeBuilder<FirstHookMark>& type) { type.order(std::numeric_limits<int>::min()); }
    // Opens the stretch that the physics wrapper's callback in TimedServices closes.
    void onFixedUpdate() override {
        ledger->fixedHooksStart = SteadyClock::now();
        ledger->inFixedHooks = true;
    }
    // Opens the second stretch, from the first onUpdate to AnimationStartMark's onLateUpdate.
    void onUpdate() override { ledger->frameHooksStart = SteadyClock::now(); }
};

class AnimationStartMark final : public HookMark {
public:
    // One below the animation's order, so after-frame hooks with a lower order have already run
    // and are counted as character time.
    static void describe(engine::TypeBuilder<AnimationStartMark>& type) { type.order(engine::kAnimationHookOrder - 1); }
    void onLateUpdate() override {
        // One reading ends the characters' stretch and starts the animation's, so no time falls
        // between them or counts twice.
        ledger->animationStart = SteadyClock::now();
        ledger->characters += std::chrono::duration<double>(ledger->animationStart - ledger->frameHooksStart).count();
    }
};

class AnimationEndMark final : public HookMark {
public:
    // One above the animation's order: after-frame hooks with a still higher order fall outside
    // both stretches and into the rest.
    static void describe(engine::TypeBuilder<AnimationEndMark>& type) { type.order(engine::kAnimationHookOrder + 1); }
    void onLateUpdate() override { ledger->animation += secondsSince(ledger->animationStart); }
};

// The runtime's physics and navigation behind stopwatches for the run, and back after it. They
// keep their order, physics before navigation, after the input, interface and sound.
class TimedServices {
public:
    TimedServices(engine::World& world, engine::PhysicsWorld& physics, engine::NavSystem& nav, HordeLedger& ledger)
        : world_(world),
          physics_(physics),
          nav_(nav),
          // The fixed-step hooks of every component ran just before the physics.
          timedPhysics_(physics, ledger.physics,
                        [&ledger] {
                            // Without a fresh mark there is no stretch to close; an old start time
                            // would count the same hooks again.
                            if (!ledger.inFixedHooks) return;
                            ledger.characters += secondsSince(ledger.fixedHooksStart);
                            ledger.inFixedHooks = false;
                        }),
          timedNav_(nav, ledger.navigation) {
        world_.removeSystem(physics_);
        world_.removeSystem(nav_);
        world_.addSystem(timedPhysics_);
        world_.addSystem(timedNav_);
    }
    ~TimedServices() {
        // The wrappers are members and die with this object, so the world has to let go of them
        // first. Physics goes back before navigation, as in the constructor.
        world_.removeSystem(timedPhysics_);
        world_.removeSystem(timedNav_);
        world_.addSystem(physics_);
        world_.addSystem(nav_);
    }
    // A copy's destructor would put the real systems back a second time.
    TimedServices(const TimedServices&) = delete;
    TimedServices& operator=(const TimedServices&) = delete;

private:
    engine::World& world_;
    engine::PhysicsWorld& physics_;
    engine::NavSystem& nav_;
    TimedSystem timedPhysics_;
    TimedSystem timedNav_;
};

// Returns the player, found by name in the world and not taken from the rig, or null when the rig
// cannot be made or no object has that name.
engine::SceneObject* buildScene(engine::World& world) {
    engine::SceneObject* rig = world.instantiate("player/fps_player");
    if (!rig) return nullptr;
    world.instantiate("levels/test_level");
    world.createObject("NPC Manager").addComponent<game::EnemyRegistry>();
    auto& baker = world.createObject("Navigation").addComponent<engine::NavMeshBaker>();
    baker.agentRadius = bakerAgentRadius;
    baker.agentHeight = bakerAgentHeight;
    baker.maxClimb = bakerMaxClimb;
    baker.maxSlope = bakerMaxSlope;
    return world.find("FPS Player");
}

// Start points spiral out from the player between the nearest and furthest distance, each moved
// onto the mesh; the same points every run.
engine::Vec3 startPoint(int index, engine::Vec3 player, const engine::NavMesh& mesh) {
    // Index 0 lies 10 m from the player along x. Index 1 turns by about 137.5 degrees and has a
    // fraction of 0.618, so 10 + 20 x 0.618 = 22.4 m; index 2 has 0.236 and so 14.7 m. The
    // fraction stays below 1, so the radius stays under 30 m before the move onto the mesh.
    const float turn = static_cast<float>(index) * goldenAngle;
    const float along = std::fmod(static_cast<float>(index) * goldenFraction, 1.0f);
    const float radius = nearestStart + (furthestStart - nearestStart) * along;
    const engine::Vec3 wanted{player.x + radius * std::cos(turn), 0.0f, player.z + radius * std::sin(turn)};
    const auto sample = mesh.samplePosition(wanted, snapDistance);
    // With no mesh within reach, the zombie starts at the wanted point, at height 0.
    return sample ? sample->position : wanted;
}

struct Zombie {
    // These pointers own nothing: the objects belong to the world and must stay alive for the
    // whole run.
    engine::SceneObject* object = nullptr;
    game::AI* ai = nullptr;
    game::EnemyAttack* attack = nullptr;
    double lastShot = 0;
};

// An error leaves the zombies made so far in the world; the caller gives up the run then.
std::string placeZombies(engine::World& world, int count, engine::Vec3 player, const engine::NavMesh& mesh,
                         std::vector<Zombie>& zombies) {
    zombies.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* name = zombieTemplates[static_cast<std::size_t>(i) % zombieTemplates.size()];
        // Made inactive and switched on below, once it has its place and direction, so its
        // behaviour does not start at the template's own position.
        engine::SceneObject* zombie = world.instantiate(name, nullptr, false);
        if (!zombie) return std::string("the template ") + name + " could not be made";
        const engine::Vec3 at = startPoint(i, player, mesh);
        zombie->transform().setPosition(at);
        // The height is left at 0, so the zombie turns towards the player without tilting.
        const engine::Vec3 toPlayer{player.x - at.x, 0.0f, player.z - at.z};
        zombie->transform().setRotation(engine::Quat::lookRotation(toPlayer.normalized()));
        zombie->setActive(true);
        Zombie z{zombie, zombie->getComponent<game::AI>(), zombie->getComponent<game::EnemyAttack>()};
        if (!z.ai || !z.attack) return std::string("the template ") + name + " has no behaviour or no attack";
        // Taken from the attack as it stands, so the initial value is not mistaken for a blow.
        z.lastShot = z.attack->shootStartTime;
        zombies.push_back(z);
    }
    return {};
}

// A blow lands when the first thing its ray met outside the zombie was the player.
bool landedOnPlayer(const Zombie& zombie) {
    // Relies on the hits being in the order the ray met them. For own arm, wall, player, the arm
    // is skipped and the wall decides, so the answer is false.
    for (const engine::RaycastHit& hit : zombie.attack->hits) {
        if (!hit.object || hit.object == zombie.object || hit.object->isChildOf(*zombie.object)) continue;
        return hit.object->layer() == playerLayer || hit.object->layer() == playerLeanLayer;
    }
    return false;
}

int countBites(std::vector<Zombie>& zombies) {
    int bites = 0;
    for (Zombie& z : zombies) {
        // A changed start time means a new blow. The test runs once a frame, so two blows within
        // one frame would count as one.
        if (z.attack->shootStartTime == z.lastShot) continue;
        z.lastShot = z.attack->shootStartTime;
        if (z.attack->hitObject && landedOnPlayer(z)) ++bites;
    }
    return bites;
}

// He stands where he started: blows push his body, and the figures must not depend on how far.
void holdStill(engine::SceneObject& player, engine::Vec3 at) {
    player.transform().setPosition(at);
    if (auto* body = player.getComponent<engine::Rigidbody>()) {
        body->setPosition(at);
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

float acrossFloor(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Has to run before the marks are added, since their place in the hook order comes from their
// registered types.
void registerMarks() {
    engine::registerType<FirstHookMark>("HordeBenchFirstHookMark");
    engine::registerType<AnimationStartMark>("HordeBenchAnimationStartMark");
    engine::registerType<AnimationEndMark>("HordeBenchAnimationEndMark");
}

}  // namespace

std::string runHordeBench(const RuntimeOptions& runtimeOptions, const HordeBenchOptions& options,
                          HordeBenchReport& report) {
    if (options.zombies < 1 || options.frames < 1) return "the horde needs at least one zombie and one frame";
    Runtime runtime(runtimeOptions);
    engine::World& world = runtime.world();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world);
    engine::NavSystem* nav = engine::NavSystem::of(world);
    if (!physics || !nav) return "the runtime has no physics or navigation";
    world.clock().setFixedDeltaTime(missionFixedStep);

    engine::SceneObject* player = buildScene(world);
    if (!player) return "the player or the level could not be made from the content";
    auto* vitals = player->getComponent<game::krelplayer>();
    if (!vitals) return "the player has no health to make invulnerable";
    // Blows that cost him his health could end the hunt part-way, and the later frames would time
    // something else.
    vitals->invulnerable = true;
    world.markSceneLoaded();
    runtime.step(frameSeconds);  // the baker builds the level's mesh in the first frame
    const engine::NavMesh* mesh = nav->navMesh();
    if (!mesh) return "the test level's navigation mesh could not be built";

    // Read once after the first frame; the start points, holdStill and the final distances use
    // this one place.
    const engine::Vec3 playerAt = player->transform().position();
    std::vector<Zombie> zombies;
    if (std::string error = placeZombies(world, options.zombies, playerAt, *mesh, zombies); !error.empty()) return error;

    HordeLedger ledger;
    registerMarks();
    engine::SceneObject& marks = world.createObject("Bench Marks");
    marks.addComponent<FirstHookMark>().ledger = &ledger;
    marks.addComponent<AnimationStartMark>().ledger = &ledger;
    marks.addComponent<AnimationEndMark>().ledger = &ledger;
    // Declared after the runtime and the ledger, so it is destroyed before them and the runtime
    // gets its own systems back while it still exists.
    const TimedServices timed(world, *physics, *nav, ledger);

    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(options.frames));
    HordeFrameSplit sum;
    long long bites = 0;
    for (int frame = 0; frame < warmUpFrames + options.frames; ++frame) {
        const HordeLedger before = ledger;
        const auto start = SteadyClock::now();
        runtime.step(frameSeconds);
        const double total = secondsSince(start) * 1000.0;
        // Called in the warm-up too, so that lastShot is current and a warm-up blow is not counted
        // in the first measured frame.
        const int landed = countBites(zombies);
        holdStill(*player, playerAt);
        if (frame < warmUpFrames) continue;
        bites += landed;
        const HordeFrameSplit split{(ledger.navigation - before.navigation) * 1000.0,
                                    (ledger.physics - before.physics) * 1000.0,
                                    (ledger.characters - before.characters) * 1000.0,
                                    (ledger.animation - before.animation) * 1000.0, 0.0};
        sum.navigation += split.navigation;
        sum.physics += split.physics;
        sum.characters += split.characters;
        sum.animation += split.animation;
        // What no stopwatch claimed, held at zero or above because separate clock readings may add
        // up to slightly more than the total.
        sum.rest += std::max(total - split.navigation - split.physics - split.characters - split.animation, 0.0);
        frameMs.push_back(total);
    }

    const double frames = options.frames;
    report.zombies = options.zombies;
    report.frames = options.frames;
    report.medianMs = medianOf(frameMs);
    report.meanMs = meanOf(frameMs);
    report.meanSplit = {sum.navigation / frames, sum.physics / frames, sum.characters / frames,
                        sum.animation / frames, sum.rest / frames};
    report.bitesLanded = bites;
    double distance = 0;
    for (const Zombie& z : zombies) {
        const float apart = acrossFloor(z.object->transform().position(), playerAt);
        distance += apart;
        // Added to rather than set, so the report has to come in with zeros. The two counts are
        // independent: a zombie can be in range without having the player as its target.
        if (z.ai->target.get() == player) ++report.chasing;
        if (apart <= z.ai->shootRange) ++report.inAttackRange;
    }
    report.meanDistance = distance / static_cast<double>(zombies.size());
    return {};
}

void printHordeBenchReport(const HordeBenchReport& report, bool json, std::ostream& out) {
    const HordeFrameSplit& split = report.meanSplit;
    if (json) {
        const nlohmann::json j = {{"zombies", report.zombies},
                                  {"frames", report.frames},
                                  {"median_ms", report.medianMs},
                                  {"mean_ms", report.meanMs},
                                  {"navigation_ms", split.navigation},
                                  {"physics_ms", split.physics},
                                  {"characters_ms", split.characters},
                                  {"animation_ms", split.animation},
                                  {"rest_ms", split.rest},
                                  {"chasing", report.chasing},
                                  {"in_attack_range", report.inAttackRange},
                                  {"bites_landed", report.bitesLanded},
                                  {"mean_distance_m", report.meanDistance}};
        out << j.dump() << '\n';
        return;
    }
    const auto ms = bench::formatMs;
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.2f m", report.meanDistance);
    out << "horde: " << report.zombies << " zombies, " << report.frames << " frames of 1/60 s after " << warmUpFrames
        << " warm-up frames\n"
        << "  per frame: median " << ms(report.medianMs) << ", mean " << ms(report.meanMs) << '\n'
        << "  split of the mean: navigation " << ms(split.navigation) << ", physics " << ms(split.physics)
        << ", characters " << ms(split.characters) << ", animation " << ms(split.animation) << ", the rest "
        << ms(split.rest) << '\n'
        << "  bites landed " << report.bitesLanded << '\n'
        << "  at the end: " << report.chasing << " chasing the player, " << report.inAttackRange
        << " in attack range, mean distance " << distance << '\n';
}
