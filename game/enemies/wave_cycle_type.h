/*
 * Registers the fields of the shared wave cycle under a concrete manager's type. It is a template,
 * so each manager's source file includes this header and calls it from its own describe.
 */
#pragma once
// The fields both wave managers show to content.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/type_registry.h"
#include "game/enemies/wave_cycle.h"

namespace game {

template <class T, class F>
F T::*asCycleMember(F WaveCycle::*member) {
    // Valid because T derives from WaveCycle; F is deduced from the member passed in.
    return static_cast<F T::*>(member);
}

template <class T>
void WaveCycle::describeWaveCycle(engine::TypeBuilder<T>& type) {
    // asource and FPSPlayerComponent are left out, as findPlayerAndAddSource fills them at start.
    type.field("waves", asCycleMember<T>(&WaveCycle::waves))
        .field("warmupTime", asCycleMember<T>(&WaveCycle::warmupTime))
        .field("startTime", asCycleMember<T>(&WaveCycle::startTime))
        .field("countDown", asCycleMember<T>(&WaveCycle::countDown))
        .field("waveStartFx", asCycleMember<T>(&WaveCycle::waveStartFx))
        .field("waveEndFx", asCycleMember<T>(&WaveCycle::waveEndFx))
        .field("fxPlayed", asCycleMember<T>(&WaveCycle::fxPlayed))
        .field("fxPlayed2", asCycleMember<T>(&WaveCycle::fxPlayed2))
        .field("lastWave", asCycleMember<T>(&WaveCycle::lastWave))
        .field("waveNumber", asCycleMember<T>(&WaveCycle::waveNumber));
}

}  // namespace game
