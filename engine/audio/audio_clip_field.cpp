/*
 * Looks a sound up by name, calling ensureBuiltinSounds and searching once more only after a miss.
 */
#include "engine/audio/audio_clip_field.h"

#include "engine/audio/builtin_sounds.h"

namespace engine {

AudioClipRef findSound(std::string_view name) {
    if (AudioClipRef clip = audioClips().find(name)) return clip;
    ensureBuiltinSounds();
    return audioClips().find(name);
}

}  // namespace engine
