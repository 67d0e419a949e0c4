#pragma once
// Sound files to clips and back: WAV (PCM 8/16/24/32-bit or 32-bit float) and Ogg Vorbis.
// Several channels are mixed down to mono, since every source is positioned as one point.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Either a clip or the reason there is none.
struct ClipDecodeResult {
    AudioClipRef clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

ClipDecodeResult decodeWav(std::span<const std::uint8_t> bytes, std::string name);
ClipDecodeResult decodeOgg(std::span<const std::uint8_t> bytes, std::string name);

// 16-bit PCM mono at the clip's sample rate.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

}  // namespace engine
