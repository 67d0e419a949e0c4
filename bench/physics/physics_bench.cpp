// Ray queries against a level, and fixed steps with many bodies.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

using namespace engine;

namespace {

// A 100 m square level: a floor and `boxes` crates, walls and pillars, all static.
void buildLevel(World& world, int boxes, std::mt19937& rng) {
    // Four distributions draw from one generator, so the level depends on the seed and on the
    // order of the draws. Adding or moving a draw changes all the boxes after it.
    std::uniform_real_distribution<float> place(-48.0f, 48.0f), size(0.5f, 6.0f), height(0.5f, 4.0f), turn(0.0f, 360.0f);
    SceneObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {100, 1, 100};
    for (int i = 0; i < boxes; ++i) {
        SceneObject& o = world.createObject("Box");
        // Drawn before the position because it is needed twice: a box of height 3 is centred at y
        // = 1.5 and so stands on the floor, whose top is at -0.5 + 0.5 = 0.
        const float h = height(rng);
        o.transform().setPosition({place(rng), h * 0.5f, place(rng)});
        o.transform().setRotation(Quat::euler(0, turn(rng), 0));
        o.addComponent<BoxCollider>().size = {size(rng), h, size(rng)};
    }
}

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// Origins lie 1.5 m up and within 45 m of the centre, so they start above the 100 m floor. The
// tilt range leans downwards, and the directions are passed on without being normalised here.
std::vector<Ray> randomRays(int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> place(-45.0f, 45.0f), along(-1.0f, 1.0f), tilt(-0.3f, 0.1f);
    std::vector<Ray> rays;
    rays.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) rays.push_back({{place(rng), 1.5f, place(rng)}, Vec3{along(rng), tilt(rng), along(rng)}});
    return rays;
}

void BM_Raycast10kRays(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    // One generator feeds the level first and the rays after it, so changing the box count changes
    // the rays as well.
    std::mt19937 rng(7);
    buildLevel(world, static_cast<int>(state.range(0)), rng);
    // One step runs before the rays are cast, which keeps any first-step work out of the timing.
    world.step(0.02);
    const std::vector<Ray> rays = randomRays(10000, rng);
    int hits = 0;
    for (auto _ : state) {
        // Reset on each pass, so hit_share below describes one pass of 10000 rays: 7500 hits would
        // give 0.75.
        hits = 0;
        for (const Ray& r : rays) hits += physics.raycast(r.origin, r.direction, 100.0f).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / 10000.0;
    // The rate multiplies 10000 by the iterations and divides by the time; inverting it gives
    // seconds per ray. A pass of 5 ms comes out as 0.5 microseconds.
    state.counters["per_ray"] =
        benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast10kRays)->Arg(300)->Unit(benchmark::kMillisecond);

// Seed, box count and ray count match BM_Raycast10kRays at its argument of 300, so both ask the
// same rays of the same level and their times can be compared.
void BM_RaycastAll10kRays(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    std::mt19937 rng(7);
    buildLevel(world, 300, rng);
    world.step(0.02);
    const std::vector<Ray> rays = randomRays(10000, rng);
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const Ray& r : rays) hits += physics.raycastAll(r.origin, r.direction, 100.0f).size();
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RaycastAll10kRays)->Unit(benchmark::kMillisecond);

// The walker's and melee's kind of query: short sphere sweeps through the same level.
void BM_SphereCast1kCasts(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    std::mt19937 rng(7);
    buildLevel(world, 300, rng);
    world.step(0.02);
    // With the same seed and level, these are the first 1000 of the rays used by the two ray
    // benchmarks.
    const std::vector<Ray> rays = randomRays(1000, rng);
    for (auto _ : state) {
        int hits = 0;
        for (const Ray& r : rays) hits += physics.sphereCast(r.origin, 0.3f, r.direction, 5.0f).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["per_cast"] =
        benchmark::Counter(1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SphereCast1kCasts)->Unit(benchmark::kMillisecond);

// `count` spheres flying about a closed 20 m room with no gravity and perfectly bouncy walls,
// so every body stays awake and in contact now and then.
void buildRoom(World& world, int count, bool kinematic, std::vector<Rigidbody*>& bodies) {
    const float half = 10.0f;
    // Each row is a centre and a size. The walls are 1 m thick and centred 10 m out, so their
    // inner faces lie at 9.5 m.
    const Vec3 walls[6][2] = {{{0, -half, 0}, {2 * half, 1, 2 * half}}, {{0, half, 0}, {2 * half, 1, 2 * half}},
                              {{-half, 0, 0}, {1, 2 * half, 2 * half}}, {{half, 0, 0}, {1, 2 * half, 2 * half}},
                              {{0, 0, -half}, {2 * half, 2 * half, 1}}, {{0, 0, half}, {2 * half, 2 * half, 1}}};
    for (const auto& w : walls) {
        SceneObject& o = world.createObject("Wall");
        o.transform().setPosition(w[0]);
        auto& box = o.addComponent<BoxCollider>();
        box.size = w[1];
        box.material.bounciness = 1.0f;
        // The balls keep their default material, so the wall carries the full bounciness and asks
        // for the larger of the two values.
        box.material.bounceCombine = MaterialCombine::Maximum;
    }
    std::mt19937 rng(11);
    // A ball of radius 0.3 placed at 8.5 reaches 8.8, which is clear of the walls. Balls are not
    // checked against one another and may start overlapping.
    std::uniform_real_distribution<float> place(-8.5f, 8.5f), speed(-2.0f, 2.0f);
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("Ball");
        o.transform().setPosition({place(rng), place(rng), place(rng)});
        o.addComponent<SphereCollider>().radius = 0.3f;
        auto& rb = o.addComponent<Rigidbody>();
        rb.useGravity = false;
        rb.drag = 0.0f;
        rb.isKinematic = kinematic;
        rb.setVelocity({speed(rng), speed(rng), speed(rng)});
        // These are plain pointers to components the world holds. They are good only while that
        // world lives, and the code relies on them staying put as more balls are added.
        bodies.push_back(&rb);
    }
}

void BM_Step1000Bodies(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    std::vector<Rigidbody*> bodies;
    buildRoom(world, static_cast<int>(state.range(0)), false, bodies);
    world.run(1.0);  // let the first contacts settle in
    for (auto _ : state) world.step(0.02);
    // Counted after the timing: a figure below the body count means some bodies had gone to sleep
    // and cost less to step.
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += !rb->isSleeping();
    state.counters["awake"] = awake;
}
BENCHMARK(BM_Step1000Bodies)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Body parts that follow animation: kinematic bodies whose objects move every step.
void BM_Step1000KinematicParts(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    std::vector<Rigidbody*> bodies;
    buildRoom(world, 1000, true, bodies);
    world.step(0.02);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        // Each step moves a body 0.01 m, or 0.5 m/s. As t turns the direction, the moves add up to
        // a circle of about 0.5 m radius, closed after some 314 steps, so the bodies do not drift
        // away.
        const Vec3 wobble{0.01f * std::sin(t), 0.0f, 0.01f * std::cos(t)};
        // The moves are inside the timed loop, so the result covers transform updates as well as
        // the step.
        for (Rigidbody* rb : bodies) rb->object().transform().translate(wobble, true);
        world.step(0.02);
    }
}
BENCHMARK(BM_Step1000KinematicParts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
