// One frame of the crowd: every agent steered, moved and written back to its object, with
// agents that arrive sent on to a new random point so the crowd never settles.
#include <benchmark/benchmark.h>

#include "bench/nav/bench_level.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"

namespace {

void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::NavSystem nav(world, engine::NavCrowdSettings{count, 1.0f});
    nav.setNavMesh(navbench::benchMesh());
    const engine::NavMesh& mesh = *nav.navMesh();
    navbench::PointSource points(42);
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.createObject("zombie");
        o.transform().setPosition(points.next(mesh));
        auto& agent = o.addComponent<engine::NavAgent>();
        agent.radius = 0.4f;
        agent.setDestination(points.next(mesh));
        agents.push_back(&agent);
    }
    constexpr float dt = 1.0f / 60.0f;
    const auto frame = [&] {
        nav.update(dt);
        for (engine::NavAgent* a : agents)
            if (!a->hasPath() && !a->pathPending()) a->setDestination(points.next(mesh));
    };
    for (int i = 0; i < 120; ++i) frame();  // paths found, crowd under way
    for (auto _ : state) frame();
    state.counters["agents"] = count;
    state.counters["us_per_agent"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
