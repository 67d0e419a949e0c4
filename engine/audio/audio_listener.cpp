/*
 * Ties a listener's registration with its world's audio system to being enabled; a null
 * registeredWith_ means there is nothing to remove.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

AudioListener::~AudioListener() {
    if (registeredWith_) registeredWith_->removeListener(*this);
}

void AudioListener::onEnable() {
    if (AudioSystem* s = AudioSystem::of(world())) s->addListener(*this);
}

void AudioListener::onDisable() {
    if (registeredWith_) registeredWith_->removeListener(*this);
}

}  // namespace engine
