/*
 * Enters AudioSource and AudioListener with registerType, each under its own class name as text.
 */
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace engine {

void registerAudioTypes() {
    registerType<AudioSource>("AudioSource");
    registerType<AudioListener>("AudioListener");
}

}  // namespace engine
