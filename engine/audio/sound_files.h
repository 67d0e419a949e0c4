#pragma once
// Sound files from the content folder (content/sounds/), read at start-up when present.
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_decoding.h"

namespace engine {

// One .wav or .ogg file; the error names what is wrong with it.
ClipDecodeResult loadSoundFile(const std::filesystem::path& file, std::string name);

// Every .wav and .ogg file below folder, named by its path there without the extension ("ui/click").
// A file replaces a clip of the same name. A broken file logs an error and is skipped; a missing
// folder is not an error. Returns how many clips were added.
std::size_t loadSoundFolder(const std::filesystem::path& folder, AudioClipLibrary& library);

}  // namespace engine
