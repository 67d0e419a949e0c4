// Ogg Vorbis through stb_vorbis, compiled here once. Its header sits in a system folder, so its own
// warnings stay out of the build.
#include <cstdlib>
#include <limits>

#include "engine/audio/clip_decoding.h"

#include <stb/stb_vorbis.h>

namespace engine {

ClipDecodeResult decodeOgg(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.size() < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' || bytes[3] != 'S')
        return {nullptr, "not an Ogg file (no OggS header)"};
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {nullptr, "the file is too large"};
    int channels = 0;
    int sampleRate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &sampleRate, &decoded);
    if (frames <= 0 || !decoded || channels <= 0 || sampleRate <= 0) {
        // Freeing null does nothing, so this covers both a failure without a buffer and a stream
        // of no frames.
        std::free(decoded);
        return {nullptr, "not a readable Ogg Vorbis stream"};
    }
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float sum = 0;
        // Samples are interleaved by channel: in stereo, frame 3 sits at indexes 6 and 7.
        for (int c = 0; c < channels; ++c) sum += static_cast<float>(decoded[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
        // Averages the channels and scales to -1 .. 1 in one step. Stereo values 16384 and 0 give
        // 16384 / 65536 = 0.25.
        samples[i] = sum / (32768.0f * static_cast<float>(channels));
    }
    // The decoder allocates this buffer with malloc and leaves it to the caller to free.
    std::free(decoded);
    return {std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples)), {}};
}

}  // namespace engine
