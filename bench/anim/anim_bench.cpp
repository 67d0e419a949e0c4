// Animation cost per frame: many characters, each with a three-layer state machine or a
// three-layer clip player, animating a small body (root, torso, two arms, head) and a field.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/anim/register_anim.h"
#include "engine/anim/state_machine.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {

// The component the clips act on: a curve drives its stride field and clip events name its Step
// operation, so the benchmarks cover fields and events besides transforms.
class Gait : public engine::Component {
public:
    float stride = 0.0f;
    void Step() { ++steps; }
    int steps = 0;
    static void describe(engine::TypeBuilder<Gait>& t) { t.field("stride", &Gait::stride).operation("Step", &Gait::Step); }
};

// Paths below a character's root. They must match the names and parents that makeBody gives its
// objects, or the curves have nothing to move.
const char* const kParts[] = {"Torso", "Torso/ArmL", "Torso/ArmR", "Torso/Head"};

// Three keys make a single hump: 0 at the start, the amplitude at half the length, 0 at the end.
// Start and end agree, so a looping clip has no jump in value. Amplitude 20 over 0.9 s peaks at 20
// after 0.45 s.
engine::ClipBinding curve(const char* property, std::string path, float amplitude, float length) {
    engine::ClipBinding b;
    b.path = std::move(path);
    engine::parsePropertyName(property, b);
    b.curve = engine::AnimationCurve({{0.0f, 0.0f}, {length * 0.5f, amplitude}, {length, 0.0f}});
    b.curve.setTangents(engine::TangentMode::Smooth);
    return b;
}

// A looping clip moving every part: 3 rotations and a height each, plus the gait field.
std::shared_ptr<const engine::AnimationClip> bodyClip(const std::string& name, float amplitude, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = engine::WrapMode::Loop;
    // Four parts with four curves each, plus the gait field, make 17 bindings a clip. For
    // amplitude 20 the three rotations peak at 20, 10 and 5, and the height at 0.2.
    for (const char* part : kParts) {
        clip->bindings.push_back(curve("localEulerAngles.x", part, amplitude, length));
        clip->bindings.push_back(curve("localEulerAngles.y", part, amplitude * 0.5f, length));
        clip->bindings.push_back(curve("localEulerAngles.z", part, amplitude * 0.25f, length));
        clip->bindings.push_back(curve("localPosition.y", part, amplitude * 0.01f, length));
    }
    clip->bindings.push_back(curve("BenchGait.stride", "", amplitude, length));
    // Halfway through the clip, at the curves' peak: 0.45 s into a walk of 0.9 s.
    clip->events.push_back({length * 0.5f, "Step", {}});
    return clip;
}

// Builds one definition that all characters share: three layers with the same states and
// transitions, driven by the same two parameters, so one change of Speed or Attack concerns all
// three layers at once.
std::shared_ptr<const engine::StateMachineDefinition> threeLayerMachine() {
    auto d = std::make_shared<engine::StateMachineDefinition>();
    d->name = "bench";
    d->parameters = {{"Speed", engine::ParameterType::Float, 0.0f}, {"Attack", engine::ParameterType::Trigger, 0.0f}};
    for (int layer = 0; layer < 3; ++layer) {
        engine::LayerDefinition l;
        l.name = "L" + std::to_string(layer);
        l.weight = layer == 0 ? 1.0f : 0.5f;
        const std::string tag = std::to_string(layer);
        // State names repeat from layer to layer, while the clip names carry the layer's number:
        // idle0, idle1, idle2. The lengths differ, so the clips of different states do not loop in
        // step.
        l.states = {{"Idle", "", bodyClip("idle" + tag, 5.0f, 1.3f), 1.0f},
                    {"Walk", "", bodyClip("walk" + tag, 20.0f, 0.9f), 1.0f},
                    {"Attack", "", bodyClip("attack" + tag, 40.0f, 0.7f), 1.0f}};
        // The benchmark sets Speed to 1 or 0, well to either side of the 0.5 threshold, so a
        // character does not waver between Idle and Walk. Attack starts on its trigger, and the
        // way back to Idle has no condition on a parameter.
        l.transitions = {
            {"Idle", "Walk", {{"Speed", engine::ConditionMode::Greater, 0.5f}}, false, 1.0f, 0.25f, false},
            {"Walk", "Idle", {{"Speed", engine::ConditionMode::Less, 0.5f}}, false, 1.0f, 0.25f, false},
            {"", "Attack", {{"Attack", engine::ConditionMode::IsTrue, 0.0f}}, false, 1.0f, 0.1f, false},
            {"Attack", "Idle", {}, true, 1.0f, 0.2f, false},
        };
        d->layers.push_back(std::move(l));
    }
    return d;
}

// Five objects a character, so 100 characters make 500. The Gait goes on the root, the same object
// the callers add their machine or player to.
engine::SceneObject& makeBody(engine::World& world, int index) {
    auto& root = world.createObject("Zombie" + std::to_string(index));
    root.addComponent<Gait>();
    auto& torso = world.createObject("Torso", &root);
    world.createObject("ArmL", &torso);
    world.createObject("ArmR", &torso);
    world.createObject("Head", &torso);
    return root;
}

void BM_StateMachines3Layers(benchmark::State& state) {
    engine::registerAnimationTypes();
    // Must equal the prefix of "BenchGait.stride" in bodyClip, which names the field through this
    // registered type name.
    engine::registerType<Gait>("BenchGait");
    engine::World world;
    const auto definition = threeLayerMachine();
    std::vector<engine::StateMachine*> machines;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& m = makeBody(world, i).addComponent<engine::StateMachine>();
        m.setDefinition(definition);
        machines.push_back(&m);
    }
    long frame = 0;
    for (auto _ : state) {
        // Keep transitions happening: each character changes its mind every so often.
        for (int i = 0; i < count; ++i) {
            auto* m = machines[static_cast<std::size_t>(i)];
            // A cycle of 120 frames, two seconds, with each character 7 frames ahead of the one
            // before, so the changes spread over the frames instead of falling together. At frame
            // 0 character 10 is at phase 70 and stands idle, while character 30 is at 210 % 120 =
            // 90 and attacks.
            const long phase = (frame + i * 7) % 120;
            m->setFloat("Speed", phase < 60 ? 1.0f : 0.0f);
            if (phase == 90) m->setTrigger("Attack");
        }
        world.step(1.0 / 60.0);
        ++frame;
    }
    // An item is one character for one frame, so the item rates for 100 and 400 characters can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["characters"] = static_cast<double>(count);
}
BENCHMARK(BM_StateMachines3Layers)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_ClipPlayers3Layers(benchmark::State& state) {
    engine::registerAnimationTypes();
    engine::registerType<Gait>("BenchGait");
    engine::World world;
    std::vector<engine::ClipPlayer*> players;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& p = makeBody(world, i).addComponent<engine::ClipPlayer>();
        // Here each character builds its own six clips, unlike the shared definition of the state
        // machines. This happens before the timed loop, so it does not count in the frame times.
        for (int layer = 0; layer < 3; ++layer) {
            const std::string tag = std::to_string(layer);
            p.addClip(bodyClip("walk" + tag, 20.0f, 0.9f))->layer = layer;
            p.addClip(bodyClip("run" + tag, 30.0f, 0.6f))->layer = layer;
            p.play("walk" + tag);
        }
        players.push_back(&p);
    }
    long frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const long phase = (frame + i * 7) % 120;
            // Only layer 0 changes clips; layers 1 and 2 keep walking. A fade of 0.3 s takes 18
            // frames, so it is over long before the opposite one starts 60 frames later.
            if (phase == 0) players[static_cast<std::size_t>(i)]->crossFade("run0", 0.3f);
            if (phase == 60) players[static_cast<std::size_t>(i)]->crossFade("walk0", 0.3f);
        }
        world.step(1.0 / 60.0);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ClipPlayers3Layers)->Arg(100)->Unit(benchmark::kMicrosecond);

// The frame without animation, to separate the world's own cost from the figures above.
void BM_EmptyFrameSameObjects(benchmark::State& state) {
    engine::registerType<Gait>("BenchGait");
    engine::World world;
    // The same 100 bodies as in the 100-character runs, so its time is to be set against those and
    // not against the run with 400.
    for (int i = 0; i < 100; ++i) makeBody(world, i);
    for (auto _ : state) world.step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrameSameObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
