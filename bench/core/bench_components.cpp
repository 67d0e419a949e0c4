/*
 * Does small, countable pieces of work on behalf of the core benchmarks. Hooks and operations add
 * to one process-wide tally, which outlives any single world and so has to be reset before a count
 * is compared. The describe functions publish the names by which fields are set and operations are
 * called, so a renamed operation must change there and in the strings that name it.
 */
#include "bench_components.h"

#include "engine/core/clock.h"
#include "engine/core/sequence.h"

namespace bench {

Tally& tally() {
    static Tally counts;
    return counts;
}

void resetTally() { tally() = {}; }

void registerBenchTypes() {
    engine::registerType<BenchHealth>("BenchHealth");
    engine::registerType<BenchMover>("BenchMover");
    engine::registerType<BenchTicker>("BenchTicker");
    engine::registerType<BenchSequencer>("BenchSequencer");
}

std::filesystem::path fixturesRoot() { return ZED_BENCH_FIXTURES; }

void BenchHealth::ApplyDamage(float amount) {
    // Armour 2 turns 30 damage into 10; armour 0 lets it all through. Health has no floor here, so
    // long runs of hits go below zero and still count.
    health -= amount / static_cast<float>(1 + armour);
    ++tally().messages;
}

void BenchHealth::Heal(float amount) {
    health += amount;
    ++tally().messages;
}

void BenchHealth::Kill() {
    health = 0.0f;
    ++tally().messages;
}

void BenchHealth::describe(engine::TypeBuilder<BenchHealth>& t) {
    t.field("health", &BenchHealth::health)
        .field("armour", &BenchHealth::armour)
        .field("label", &BenchHealth::label)
        .operation("Heal", &BenchHealth::Heal)
        .operation("Kill", &BenchHealth::Kill)
        .operation("ApplyDamage", &BenchHealth::ApplyDamage);
}

void BenchMover::onUpdate() {
    const float step = speed * world().clock().deltaTime();
    transform().translate(direction * step, true);
    ++tally().updates;
}

void BenchMover::describe(engine::TypeBuilder<BenchMover>& t) {
    t.field("speed", &BenchMover::speed).field("direction", &BenchMover::direction);
}

// rearm is read only here, so it must be set before the start hooks run.
void BenchTicker::onStart() {
    // A zero rate repeats once a frame.
    if (rearm)
        invoke("TickOnce", 0.0f);
    else
        invokeRepeating("Tick", 0.0f, 0.0f);
}

void BenchTicker::Tick() { ++tally().calls; }

void BenchTicker::TickOnce() {
    ++tally().calls;
    // A one-shot call is spent once it fires; without this line the count would stop at one.
    invoke("TickOnce", 0.0f);
}

void BenchTicker::describe(engine::TypeBuilder<BenchTicker>& t) {
    t.field("rearm", &BenchTicker::rearm).operation("Tick", &BenchTicker::Tick).operation("TickOnce", &BenchTicker::TickOnce);
}

namespace {

engine::Sequence countFrames() {
    for (;;) {
        // Counted before the wait, so the start and each later resume add exactly one.
        ++tally().resumes;
        co_await engine::wait::NextFrame{};
    }
}

}  // namespace

void BenchSequencer::onStart() { startSequence(countFrames(), "count frames"); }

}  // namespace bench
