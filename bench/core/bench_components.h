#pragma once
// Components the core benchmarks drive, and the tally of what they did, which each benchmark
// checks so that skipped work cannot pass for speed.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/vec.h"

namespace bench {

struct Tally {
    std::int64_t created = 0;
    std::int64_t destroyed = 0;
    std::int64_t messages = 0;
    std::int64_t updates = 0;
    std::int64_t calls = 0;
    std::int64_t resumes = 0;
};

// Every benchmark resets it before its timed loop.
Tally& tally();
void resetTally();

// Registers the bench component types (once) and gives the folder of the bench templates.
void registerBenchTypes();
std::filesystem::path fixturesRoot();

// A body part's health: a few fields and the damage operations messages name.
class BenchHealth : public engine::Component {
public:
    float health = 100.0f;
    int armour = 0;
    std::string label;

    void onCreate() override { ++tally().created; }
    void onDestroy() override { ++tally().destroyed; }

    void ApplyDamage(float amount);
    void Heal(float amount);
    void Kill();

    static void describe(engine::TypeBuilder<BenchHealth>& t);
};

// Walks along its direction every frame.
class BenchMover : public engine::Component {
public:
    float speed = 1.0f;
    engine::Vec3 direction{0, 0, 1};

    void onCreate() override { ++tally().created; }
    void onDestroy() override { ++tally().destroyed; }
    void onUpdate() override;

    static void describe(engine::TypeBuilder<BenchMover>& t);
};

// Fired by name from the scheduler: repeating once a frame, or re-armed as a one-shot call.
class BenchTicker : public engine::Component {
public:
    bool rearm = false;

    void onStart() override;
    void Tick();
    void TickOnce();

    static void describe(engine::TypeBuilder<BenchTicker>& t);
};

// Owns one timed sequence that counts a step and waits for the next frame, forever.
class BenchSequencer : public engine::Component {
public:
    void onStart() override;
};

}  // namespace bench
