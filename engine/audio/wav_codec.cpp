/*
 * Reads WAV bytes into a single-channel float clip and writes a clip back as 16-bit mono PCM.
 * decodeWav walks the chunk list until it meets the sample data, checks the format fields, then
 * averages the channels of each frame through decodeSample. No sample is decoded before the checks
 * pass, since decodeSample and the frame arithmetic rely on them. Input that fails a check returns
 * a null clip with a reason.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/clip_decoding.h"

namespace engine {
namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

std::uint32_t readU32(const std::uint8_t* p) {
    // Built from single bytes, so the result does not depend on the machine's byte order or on p
    // being aligned.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void writeU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void writeU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void writeTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct WavFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
};

float decodeSample(const std::uint8_t* p, const WavFormat& f) {
    if (f.tag == formatFloat) {
        float v;
        std::memcpy(&v, p, 4);
        // Non-finite input becomes silence, so one NaN cannot spread through the channel average.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    switch (f.bits) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(readU16(p))) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the word so that their sign bit lands in bit 31;
            // shifting right by 8 then carries the sign down. FF FF FF becomes -1.
            const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                      static_cast<std::uint32_t>(p[2]) << 24;
            return static_cast<float>(static_cast<std::int32_t>(raw) >> 8) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(readU32(p))) / 2147483648.0f;
    }
}

ClipDecodeResult fail(std::string why) { return {nullptr, std::move(why)}; }

}  // namespace

ClipDecodeResult decodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (no RIFF/WAVE header)");

    WavFormat format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = readU32(chunk + 4);
        const std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // With 16 bytes present, the field reads below, up to chunk + 23, stay inside the
            // buffer.
            if (size < 16 || size > available) return fail("the format chunk is cut short");
            format.tag = readU16(chunk + 8);
            format.channels = readU16(chunk + 10);
            format.sampleRate = readU32(chunk + 12);
            format.bits = readU16(chunk + 22);
            if (format.tag == formatExtensible) {
                if (size < 26) return fail("the extensible format chunk is cut short");
                // The extensible layout keeps the real sample format in the first two bytes of its
                // sub-format field, 24 bytes into the chunk body, hence the minimum of 26.
                format.tag = readU16(chunk + 32);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Writers that stream sometimes leave the size unset; take what is there.
            data = chunk + 8;
            dataSize = std::min(size, available);
            // Ends the walk, so a format chunk placed after the data is not seen and the file is
            // refused.
            break;
        }
        // Chunks are padded to an even length: a 5-byte body moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    const bool pcmOk = format.tag == formatPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floatOk = format.tag == formatFloat && format.bits == 32;
    if (!pcmOk && !floatOk)
        return fail("unsupported sample format " + std::to_string(format.tag) + " with " + std::to_string(format.bits) + " bits");
    if (format.channels == 0 || format.channels > 8) return fail("unsupported channel count " + std::to_string(format.channels));
    if (format.sampleRate < 1000 || format.sampleRate > 384000)
        return fail("unsupported sample rate " + std::to_string(format.sampleRate));

    const std::size_t bytesPerSample = format.bits / 8;
    const std::size_t frameBytes = bytesPerSample * format.channels;
    // Drops a trailing partial frame: 10 bytes of 16-bit stereo, 4 bytes a frame, give 2 frames.
    // The checks above keep frameBytes above zero.
    const std::size_t frames = dataSize / frameBytes;
    if (frames == 0) return fail("the data chunk holds no samples");
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < format.channels; ++c) sum += decodeSample(data + i * frameBytes + c * bytesPerSample, format);
        samples[i] = sum / static_cast<float>(format.channels);
    }
    return {std::make_shared<AudioClip>(std::move(name), static_cast<int>(format.sampleRate), std::move(samples)), {}};
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.sampleCount() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    writeTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 10 samples make 20 data bytes, 56
    // here and a 64-byte file.
    writeU32(out, 36 + dataBytes);
    writeTag(out, "WAVE");
    writeTag(out, "fmt ");
    writeU32(out, 16);
    writeU16(out, formatPcm);
    writeU16(out, 1);
    writeU32(out, static_cast<std::uint32_t>(clip.sampleRate()));
    writeU32(out, static_cast<std::uint32_t>(clip.sampleRate()) * 2);
    writeU16(out, 2);
    writeU16(out, 16);
    writeTag(out, "data");
    writeU32(out, dataBytes);
    // Full scale is lopsided in 16 bits: 1.0 scales to 32768 and is held at 32767, while -1.0 fits
    // as -32768.
    for (const float s : clip.samples()) {
        // The same scale as reading, so a written clip reads back within half a step.
        const long v = std::clamp(std::lround(static_cast<double>(s) * 32768.0), -32768L, 32767L);
        writeU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace engine
