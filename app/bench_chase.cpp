/*
 * Times a crowd of capsule agents that keep asking for paths to a circling target, and splits each
 * step into navigation, physics, sight rays and the rest. runChaseBench builds the world, swaps
 * physics and navigation for timed wrappers, runs the warm-up and the measured steps, and fills
 * the report that printChaseBenchReport writes. Wrappers, agents and step counter add to one
 * shared ChaseLedger; a step's share is the difference between the ledger before and after it. The
 * swap has to come before the first step, or that step's work would miss the ledger.
 */
#include "app/bench_chase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bench_timing.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

namespace {

using bench::meanOf;
using bench::medianOf;
using bench::secondsSince;
using bench::SteadyClock;
using bench::TimedSystem;

constexpr float stepSeconds = 0.02f;  // 50 Hz
constexpr int warmUpSteps = 50;
constexpr int thinkEverySteps = 15;  // 0.3 s at 50 Hz

constexpr float floorSize = 40.0f;
constexpr float floorThickness = 0.5f;
constexpr float pillarSize = 2.0f;
constexpr float pillarHeight = 3.0f;
constexpr float pillarOffset = 9.0f;

constexpr float agentRadius = 0.3f;
constexpr float agentHeight = 1.8f;
constexpr float agentSpeed = 3.5f;
constexpr float eyeHeight = 1.6f;
constexpr float gridSpacing = 1.0f;

constexpr float targetCircleRadius = 15.0f;
// At 15 m this is 0.15 m per 0.02 s step, or 7.5 m/s, over twice the agents' speed: they cannot
// keep up along the circle and have to cut across. A lap takes about 628 steps.
constexpr float targetTurnPerStep = 0.01f;  // radians
constexpr float targetCentreHeight = 0.9f;  // a character of the agents' size

constexpr float overlapSlack = 0.05f;

constexpr int levelLayer = 0;
constexpr int characterLayer = 8;

// The seconds each part took in the step being measured, and what the agents did.
struct ChaseLedger {
    double navigation = 0;
    double physics = 0;
    double queries = 0;
    // Never reset, because the final check compares it with the warm-up and measured steps
    // together.
    int fixedSteps = 0;
    long long raysCast = 0;
    long long raysBlocked = 0;
    long long repaths = 0;
};

// Counts the world's fixed steps, so a frame that ran none or two is caught.
class StepCounter final : public engine::WorldSystem {
public:
    explicit StepCounter(int& steps) : steps_(steps) {}
    void fixedStep(engine::World&) override { ++steps_; }

private:
    int& steps_;
};

// Circles the floor's centre, a little further round every step.
class ChaseTarget final : public engine::Component {
public:
    void onFixedUpdate() override {
        // The angle moves on before the placing, so after n steps the target stands at n times
        // 0.01 radians, whatever the real time taken; that keeps runs repeatable.
        angle_ += targetTurnPerStep;
        transform().setPosition(placeAt(angle_));
    }
    static engine::Vec3 placeAt(float angle) {
        return {targetCircleRadius * std::cos(angle), 0.0f, targetCircleRadius * std::sin(angle)};
    }

private:
    float angle_ = 0.0f;
};

// Every 0.3 s, from its own phase, heads for the target again and looks at it.
class ChaseAgent final : public engine::Component {
public:
    // The phase is the number of fixed steps to let pass before the first think; 0 thinks at once.
    // Target and ledger are kept by reference and must outlive the agent's updates.
    ChaseAgent(const engine::Transform& target, ChaseLedger& ledger, int phase)
        : target_(target), ledger_(ledger), stepsUntilThink_(phase) {}

    void onStart() override {
        // Looked up once and used without a null test in onFixedUpdate, so the NavAgent must be on
        // the same object, and the physics in the world, before this runs.
        agent_ = object().getComponent<engine::NavAgent>();
        physics_ = engine::PhysicsWorld::of(world());
    }

    void onFixedUpdate() override {
        // The old value is tested and then lowered: a phase of 2 returns twice and thinks on the
        // third step.
        if (stepsUntilThink_-- > 0) return;
        // One less than the interval, because the thinking step counts too: 14 down to 1 return,
        // and 0 thinks, 15 steps after the last time.
        stepsUntilThink_ = thinkEverySteps - 1;
        const engine::Vec3 goal = target_.position();
        const auto pathStart = SteadyClock::now();
        if (agent_->setDestination(goal)) ++ledger_.repaths;
        // The request runs in this hook and not in the timed navigation system, so its time is
        // added here; otherwise it would end up in the rest.
        ledger_.navigation += secondsSince(pathStart);

        const auto rayStart = SteadyClock::now();
        const engine::Vec3 eye = transform().position() + engine::Vec3{0.0f, eyeHeight, 0.0f};
        const engine::Vec3 seen = goal + engine::Vec3{0.0f, targetCentreHeight, 0.0f};
        ++ledger_.raysCast;
        // The mask holds just the level's layer, so other agents cannot block the view.
        if (physics_->linecast(eye, seen, engine::layerBit(levelLayer), engine::QueryTriggers::Ignore))
            ++ledger_.raysBlocked;
        ledger_.queries += secondsSince(rayStart);
    }

private:
    const engine::Transform& target_;
    ChaseLedger& ledger_;
    engine::NavAgent* agent_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    int stepsUntilThink_;
};

void addBlock(engine::World& world, const char* name, engine::Vec3 centre, engine::Vec3 size) {
    engine::SceneObject& block = world.createObject(name);
    block.setLayer(levelLayer);
    block.transform().setPosition(centre);
    block.addComponent<engine::BoxCollider>().size = size;
}

void buildLevel(engine::World& world) {
    addBlock(world, "Floor", {0.0f, -floorThickness / 2, 0.0f}, {floorSize, floorThickness, floorSize});
    for (const float x : {-pillarOffset, pillarOffset})
        for (const float z : {-pillarOffset, pillarOffset})
            addBlock(world, "Pillar", {x, pillarHeight / 2, z}, {pillarSize, pillarHeight, pillarSize});
    engine::NavMeshBaker& baker = world.createObject("Navigation").addComponent<engine::NavMeshBaker>();
    baker.agentRadius = agentRadius;
    baker.agentHeight = agentHeight;
}

// Folding with the absolute value tests the four pillars as one. The clearance is 1 + 0.3 + 0.2 =
// 1.5 m around a pillar's centre: (-8, 9) is off by 1 and 0 and is skipped, (6, 9) is off by 3 and
// is kept.
bool besidePillar(float x, float z) {
    const float clear = pillarSize / 2 + agentRadius + 0.2f;
    return std::abs(std::abs(x) - pillarOffset) < clear && std::abs(std::abs(z) - pillarOffset) < clear;
}

// Grid points around the centre, row by row, skipping those a pillar stands on.
std::vector<engine::Vec3> gridPlaces(int count) {
    // The smallest square that holds the count, centred on the origin: 5 agents give 3 columns
    // starting at -1, and the places (-1, -1), (0, -1), (1, -1), (-1, 0) and (0, 0).
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float first = -(static_cast<float>(columns) - 1) * gridSpacing / 2;
    std::vector<engine::Vec3> places;
    // The condition counts accepted places while i counts grid cells, so skipped cells are made up
    // for at the end, and rows may run on past the square towards positive z.
    for (int i = 0; static_cast<int>(places.size()) < count; ++i) {
        const float x = first + static_cast<float>(i % columns) * gridSpacing;
        const float z = first + static_cast<float>(i / columns) * gridSpacing;
        if (!besidePillar(x, z)) places.push_back({x, 0.0f, z});
    }
    return places;
}

engine::SceneObject& addAgent(engine::World& world, engine::Vec3 place, const engine::Transform& target,
                              ChaseLedger& ledger, int phase) {
    engine::SceneObject& body = world.createObject("Agent");
    body.setLayer(characterLayer);
    body.transform().setPosition(place);
    engine::NavAgent& agent = body.addComponent<engine::NavAgent>();
    agent.radius = agentRadius;
    agent.height = agentHeight;
    agent.speed = agentSpeed;
    engine::CapsuleCollider& capsule = body.addComponent<engine::CapsuleCollider>();
    capsule.radius = agentRadius;
    capsule.height = agentHeight;
    // The transform marks the feet, so the capsule is raised by half its height to span 0 to 1.8
    // m.
    capsule.center = {0.0f, agentHeight / 2, 0.0f};
    engine::Rigidbody& rigidbody = body.addComponent<engine::Rigidbody>();
    rigidbody.isKinematic = true;
    rigidbody.useGravity = false;
    body.addComponent<ChaseAgent>(target, ledger, phase);
    return body;
}

float acrossFloor(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Compares each pair once, as j starts after i: 100 agents make 4950 comparisons. The cost grows
// with the square of the crowd, so it is called after the timed steps. Agents touch at 0.6 m, and
// a pair counts below 0.55 m.
int countOverlaps(const std::vector<engine::Vec3>& places) {
    const float tooClose = 2 * agentRadius - overlapSlack;
    int pairs = 0;
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            if (acrossFloor(places[i], places[j]) < tooClose) ++pairs;
    return pairs;
}

}  // namespace

// The report is written only after the last check, so an error return leaves it as it was.
std::string runChaseBench(const ChaseBenchOptions& options, ChaseBenchReport& report) {
    if (options.agents < 1 || options.frames < 1) return "the chase needs at least one agent and one step";
    engine::World world;
    // The same length is passed to world.step, so that one frame runs one fixed step; the check
    // after the loop depends on it.
    world.clock().setFixedDeltaTime(stepSeconds);
    engine::PhysicsWorld physics(world);
    engine::NavSystem nav(world, engine::NavCrowdSettings{options.agents, 1.0f});

    ChaseLedger ledger;
    // The systems run in the frame as they joined it, each behind a stopwatch.
    world.removeSystem(physics);
    // Both real systems leave before the wrappers join, as otherwise they would also run outside
    // their stopwatches. Physics goes back in before navigation, the order in which they were
    // made.
    world.removeSystem(nav);
    TimedSystem timedPhysics(physics, ledger.physics);
    TimedSystem timedNav(nav, ledger.navigation);
    StepCounter stepCounter(ledger.fixedSteps);
    world.addSystem(timedPhysics);
    world.addSystem(timedNav);
    world.addSystem(stepCounter);

    buildLevel(world);
    engine::SceneObject& target = world.createObject("Target");
    target.transform().setPosition(ChaseTarget::placeAt(0.0f));
    target.addComponent<ChaseTarget>();

    const std::vector<engine::Vec3> places = gridPlaces(options.agents);
    // An agent must fit with its whole radius, so the limit is 19.7 m: 40 columns run from -19.5
    // to 19.5 and pass, 41 start at -20 and fail.
    for (const engine::Vec3& p : places)
        if (std::abs(p.x) > floorSize / 2 - agentRadius || std::abs(p.z) > floorSize / 2 - agentRadius)
            return std::to_string(options.agents) + " agents do not fit on the floor";
    std::vector<engine::SceneObject*> agents;
    agents.reserve(places.size());
    // Phases run from 0 to 14, which spreads the path requests over the interval: of 100 agents,
    // phases 0 to 9 get seven each and 10 to 14 get six.
    for (std::size_t i = 0; i < places.size(); ++i)
        agents.push_back(&addAgent(world, places[i], target.transform(), ledger, static_cast<int>(i) % thinkEverySteps));

    const int totalSteps = warmUpSteps + options.frames;
    std::vector<double> stepMs;
    stepMs.reserve(static_cast<std::size_t>(options.frames));
    ChaseStepSplit sum;
    for (int step = 0; step < totalSteps; ++step) {
        if (step == warmUpSteps) ledger.raysCast = ledger.raysBlocked = ledger.repaths = 0;  // count what was timed
        const ChaseLedger before = ledger;
        const auto start = SteadyClock::now();
        world.step(stepSeconds);
        const double total = secondsSince(start) * 1000.0;
        // buildLevel only adds the baker, so the mesh can be looked for after the first step at
        // the earliest.
        if (step == 0 && !nav.navMesh()) return "the floor's navigation mesh could not be built";
        if (step < warmUpSteps) continue;
        const double navigation = (ledger.navigation - before.navigation) * 1000.0;
        const double physicsMs = (ledger.physics - before.physics) * 1000.0;
        const double queries = (ledger.queries - before.queries) * 1000.0;
        sum.navigation += navigation;
        sum.physics += physicsMs;
        sum.queries += queries;
        // What the stopwatches did not claim: 2.0 ms in total with 0.8, 0.6 and 0.1 claimed leaves
        // 0.5. The floor of zero keeps small timing differences from making the rest negative.
        sum.rest += std::max(total - navigation - physicsMs - queries, 0.0);
        stepMs.push_back(total);
    }
    if (ledger.fixedSteps != totalSteps)
        return "the world ran " + std::to_string(ledger.fixedSteps) + " fixed steps in " + std::to_string(totalSteps) +
               " frames";

    const double frames = options.frames;
    report.agents = options.agents;
    report.frames = options.frames;
    report.medianMs = medianOf(stepMs);
    report.meanMs = meanOf(stepMs.begin(), stepMs.end());
    report.meanSplit = {sum.navigation / frames, sum.physics / frames, sum.queries / frames, sum.rest / frames};
    // 500 steps compare 0 to 99 with 400 to 499; with 30 steps both means cover the same 30. The
    // ranges go by position, so stepMs must still be in step order.
    const auto hundred = static_cast<std::ptrdiff_t>(std::min<std::size_t>(100, stepMs.size()));
    report.firstHundredMs = meanOf(stepMs.begin(), stepMs.begin() + hundred);
    report.lastHundredMs = meanOf(stepMs.end() - hundred, stepMs.end());
    report.raysCast = ledger.raysCast;
    report.raysBlocked = ledger.raysBlocked;
    report.repaths = ledger.repaths;

    std::vector<engine::Vec3> endPlaces;
    endPlaces.reserve(agents.size());
    double distance = 0;
    for (const engine::SceneObject* agent : agents) {
        endPlaces.push_back(agent->transform().position());
        distance += acrossFloor(endPlaces.back(), target.transform().position());
    }
    report.meanDistance = distance / static_cast<double>(agents.size());
    report.overlappingPairs = countOverlaps(endPlaces);
    return {};
}

void printChaseBenchReport(const ChaseBenchReport& report, bool json, std::ostream& out) {
    const ChaseStepSplit& split = report.meanSplit;
    if (json) {
        const nlohmann::json j = {{"agents", report.agents},
                                  {"frames", report.frames},
                                  {"median_ms", report.medianMs},
                                  {"mean_ms", report.meanMs},
                                  {"navigation_ms", split.navigation},
                                  {"physics_ms", split.physics},
                                  {"queries_ms", split.queries},
                                  {"rest_ms", split.rest},
                                  {"first_100_mean_ms", report.firstHundredMs},
                                  {"last_100_mean_ms", report.lastHundredMs},
                                  {"rays_cast", report.raysCast},
                                  {"rays_blocked", report.raysBlocked},
                                  {"repaths", report.repaths},
                                  {"mean_distance_m", report.meanDistance},
                                  {"overlapping_pairs", report.overlappingPairs}};
        out << j.dump() << '\n';
        return;
    }
    const auto ms = bench::formatMs;
    // The 50 Hz here, like the 5 cm below, is plain text: it must be changed by hand along with
    // stepSeconds and overlapSlack.
    out << "chase: " << report.agents << " agents, " << report.frames << " steps at 50 Hz after " << warmUpSteps
        << " warm-up steps\n"
        << "  per step: median " << ms(report.medianMs) << ", mean " << ms(report.meanMs) << '\n'
        << "  split of the mean: navigation " << ms(split.navigation) << ", physics " << ms(split.physics)
        << ", queries " << ms(split.queries) << ", the rest " << ms(split.rest) << '\n'
        << "  first 100 steps " << ms(report.firstHundredMs) << ", last 100 " << ms(report.lastHundredMs) << '\n'
        << "  rays cast " << report.raysCast << ", blocked " << report.raysBlocked << "; re-paths " << report.repaths
        << '\n';
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.2f m", report.meanDistance);
    out << "  at the end: mean distance to the target " << distance << ", pairs overlapping by more than 5 cm "
        << report.overlappingPairs << '\n';
}
