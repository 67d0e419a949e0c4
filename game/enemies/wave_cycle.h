#pragma once
// The wave sequence both wave managers run on their spawners: prepare the next wave from the
// table, count the warm-up down (later waves after a pause with the end-of-wave sound and a
// moment of bullet time), then release the spawners with the start sound.
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/enemies/wave_table.h"

namespace game {

class krelplayer;

class WaveCycle : public engine::Component {
public:
    static constexpr float kLaterWavePause = 3.0f;     // before a later wave's countdown runs
    static constexpr float kSequenceEnd = -2.75f;      // countdown at which the sequence ends
    static constexpr float kWaveEndBulletTime = 1.0f;

    std::vector<WaveColumns> waves;
    float warmupTime = 30;
    double startTime = -512;
    float countDown = 0;
    engine::AudioClipRef waveStartFx;
    engine::AudioClipRef waveEndFx;
    engine::Ref<engine::AudioSource> asource;
    bool fxPlayed = false;
    bool fxPlayed2 = false;
    bool lastWave = false;
    int waveNumber = 0;
    engine::Ref<krelplayer> FPSPlayerComponent;

    // Starts the next wave's sequence, ending one still running so two never share the counters.
    void StartWave();

protected:
    // The player and the non-positional source for the wave sounds.
    void findPlayerAndAddSource();
    virtual std::size_t spawnerCount() const = 0;
    virtual void resetWaveCounters() = 0;
    virtual void setWaveTotal(int npcsToSpawn) = 0;
    virtual void prepareSpawner(std::size_t index, const SpawnerWave& wave) = 0;
    virtual void releaseSpawners() = 0;

    template <class T>
    static void describeWaveCycle(engine::TypeBuilder<T>& type);

private:
    engine::Sequence runWave();
    bool prepareWave();
    void playOnce(const engine::AudioClipRef& clip) const;
};

}  // namespace game
