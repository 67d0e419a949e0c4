/*
 * Runs a wave as a sequence that steps once a frame: preparation hands out the plan, a countdown
 * leads to the release, and a short tail ends it. The derived manager supplies the spawners and
 * counters through its overrides. Nothing here goes on to the following wave; that takes another
 * StartWave call.
 */
#include "game/enemies/wave_cycle.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/player/krelplayer.h"

namespace game {
namespace {
constexpr std::string_view kWaveSequence = "StartWave";
}  // namespace

void WaveCycle::StartWave() {
    stopSequence(kWaveSequence);
    startSequence(runWave(), kWaveSequence);
}

void WaveCycle::findPlayerAndAddSource() {
    FPSPlayerComponent = world().findComponent<krelplayer>();
    engine::AudioSource& source = object().addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 0.0f;
    asource = &source;
}

engine::Sequence WaveCycle::runWave() {
    if (!prepareWave()) co_return;
    fxPlayed = false;  // a sequence ended early may have left it set
    for (;;) {
        engine::World& w = world();
        // The first wave counts at once because startTime begins at -512. A later wave prepared at
        // time 100 starts counting after 103, so a warm-up of 30 releases at about 133.
        if (w.clock().time() > startTime + kLaterWavePause) countDown -= w.clock().deltaTime();
        if (countDown <= 0 && !fxPlayed) {
            // Released whether or not a start sound is set: without one the wave would never come.
            releaseSpawners();
            fxPlayed = true;
            fxPlayed2 = false;
            playOnce(waveStartFx);
        }
        // The count runs on below zero after the release, and fxPlayed keeps that stretch from
        // releasing again.
        if (countDown <= kSequenceEnd) {
            fxPlayed = false;
            co_return;
        }
        co_await engine::wait::NextFrame{};
    }
}

bool WaveCycle::prepareWave() {
    // Must come before setWaveTotal, because the overrides zero the total as well.
    resetWaveCounters();
    countDown = warmupTime;
    bool wrapped = false;
    waveNumber = nextWaveNumber(waveNumber, static_cast<int>(waves.size()), wrapped);
    if (wrapped) lastWave = true;
    // lastWave marks a wrap, so wave 1 after the last wave gets the pause and end sound that the
    // very first wave 1 skips.
    if (waveNumber > 1 || lastWave) {
        startTime = world().clock().time();
        // Cleared again only at a release, so a restart during the countdown does not repeat the
        // sound or the bullet time.
        if (waveEndFx && !fxPlayed2) {
            playOnce(waveEndFx);
            if (krelplayer* player = FPSPlayerComponent.get()) player->ActivateBulletTime(kWaveEndBulletTime);
            fxPlayed2 = true;
        }
        lastWave = false;
    }
    // An empty table ends up here too: 0 of 0 wraps to 1, which is past its end.
    if (waveNumber < 1 || waveNumber > static_cast<int>(waves.size())) {
        engine::logError("Wave manager " + object().name() + ": no wave " + std::to_string(waveNumber) + " in a table of " +
                         std::to_string(waves.size()));
        return false;
    }
    std::string error;
    // The whole plan is made before a spawner is touched, so a short column leaves them all as
    // they were.
    const auto plan = planWave(waves[static_cast<std::size_t>(waveNumber - 1)], spawnerCount(), error);
    if (!plan) {
        engine::logError("Wave manager " + object().name() + ": wave " + std::to_string(waveNumber) + " not prepared: " + error);
        return false;
    }
    setWaveTotal(plan->npcsToSpawn);
    for (std::size_t i = 0; i < plan->spawners.size(); ++i) prepareSpawner(i, plan->spawners[i]);
    return true;
}

void WaveCycle::playOnce(const engine::AudioClipRef& clip) const {
    if (engine::AudioSource* source = asource.get(); source && clip) source->playOneShot(clip, 1.0f);
}

}  // namespace game
