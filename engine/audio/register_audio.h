#pragma once
// Registers the audio component types (AudioSource, AudioListener) for content and named calls.
// The AudioSystem does it when made; content loaders call it before reading scenes.
namespace engine {

void registerAudioTypes();

}  // namespace engine
