// Sound files: WAV written and read back, and broken files refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/audio/clip_decoding.h"
#include "engine/audio/sound_files.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The phase grows with the square of the index, so neighbouring stretches differ and a shifted or
// dropped sample shows. The ends are set to full scale to cover both extremes. count must be at
// least 1, as the first and last samples are written without a check.
AudioClip sweep(int sampleRate, std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = 0.9f * std::sin(static_cast<float>(i * i) * 0.0005f);
    samples[0] = -1.0f;
    samples[count - 1] = 1.0f;
    return AudioClip("sweep", sampleRate, std::move(samples));
}

// A WAV header and data chunk written by hand, for formats this engine does not write itself.
Bytes handWav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data) {
    Bytes out;
    // Numbers go out low byte first, as WAV wants, whatever the byte order of the host.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i])); };
    tag("RIFF");
    // This size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk
    // with its header and 8 for the data chunk's header make 36, plus the data.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame across all channels: 8000 Hz stereo at 16 bits gives
    // 32000 and 4.
    u32(rate * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavFiles, RoundTripKeepsRateLengthAndSamples) {
    const AudioClip original = sweep(22050, 5000);
    const ClipDecodeResult back = decodeWav(encodeWav(original), "again");
    ASSERT_TRUE(back) << back.error;
    // The name comes from the argument to decodeWav; the original clip was called "sweep".
    EXPECT_EQ(back.clip->name(), "again");
    EXPECT_EQ(back.clip->sampleRate(), 22050);
    ASSERT_EQ(back.clip->sampleCount(), original.sampleCount());
    EXPECT_NEAR(back.clip->length(), 5000.0 / 22050.0, 1e-12);
    // The tolerance is one 16-bit step plus a little for float rounding. The last sample, 1.0,
    // needs the whole step, since the highest 16-bit value is 32767 out of 32768.
    for (std::size_t i = 0; i < original.sampleCount(); ++i)
        ASSERT_NEAR(back.clip->samples()[i], original.samples()[i], 1.0 / 32768.0 + 1e-7) << "sample " << i;
}

TEST(WavFiles, OtherSampleFormatsAndChannelsMixToMono) {
    // Stereo 16-bit: left full, right silent, so the mono sample is half.
    const ClipDecodeResult stereo = decodeWav(handWav(1, 2, 8000, 16, {0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00}), "s");
    ASSERT_TRUE(stereo) << stereo.error;
    // Eight bytes make two frames of two 16-bit samples. The left values are 32767 and -32768;
    // averaged with a silent right they come to about 0.49998 and exactly -0.5.
    ASSERT_EQ(stereo.clip->sampleCount(), 2u);
    EXPECT_NEAR(stereo.clip->samples()[0], 0.5f, 1e-4);
    EXPECT_NEAR(stereo.clip->samples()[1], -0.5f, 1e-4);

    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes (0 - 128) / 128 = -1.
    const ClipDecodeResult eight = decodeWav(handWav(1, 1, 8000, 8, {0, 128, 255}), "e");
    ASSERT_TRUE(eight) << eight.error;
    EXPECT_NEAR(eight.clip->samples()[0], -1.0f, 1e-6);
    EXPECT_NEAR(eight.clip->samples()[1], 0.0f, 1e-6);

    // The first three bytes, low byte first, are 0xC00000, which is -4194304 once the sign is
    // extended; over 8388608 that is -0.5. The next three are 0x3FFFFF, one step below 0.5 and
    // within the tolerance.
    const ClipDecodeResult deep = decodeWav(handWav(1, 1, 8000, 24, {0x00, 0x00, 0xC0, 0xFF, 0xFF, 0x3F}), "d");
    ASSERT_TRUE(deep) << deep.error;
    EXPECT_NEAR(deep.clip->samples()[0], -0.5f, 1e-6);
    EXPECT_NEAR(deep.clip->samples()[1], 0.5f, 1e-6);

    Bytes floats(8);
    const float values[2] = {0.25f, -2.0f};  // out of range is clamped
    std::memcpy(floats.data(), values, 8);
    // Format 3 marks IEEE float samples, where 1 in the cases above means plain integers.
    const ClipDecodeResult fl = decodeWav(handWav(3, 1, 48000, 32, floats), "f");
    ASSERT_TRUE(fl) << fl.error;
    EXPECT_FLOAT_EQ(fl.clip->samples()[0], 0.25f);
    EXPECT_FLOAT_EQ(fl.clip->samples()[1], -1.0f);
}

TEST(WavFiles, BrokenFilesAreRefusedWithAReason) {
    // A whole file of 48 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and 4 of
    // samples. The cuts below are counted from these.
    const Bytes good = handWav(1, 1, 8000, 16, {1, 0, 2, 0});
    // Ends right after the format chunk, before the data tag.
    Bytes noData(good.begin(), good.begin() + 36);
    // Keeps the format chunk's header but only 4 of the 16 bytes it promises.
    Bytes truncatedFormat(good.begin(), good.begin() + 24);
    // Bytes 16 to 19 hold the format chunk's size, so the two writes below turn 16 into 65535.
    Bytes hugeChunk = good;
    hugeChunk[16] = 0xFF;  // the format chunk claims more bytes than the file has
    hugeChunk[17] = 0xFF;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // The files from handWav are well formed except for the one thing named, so each refusal has a
    // single cause. In the last, one byte is less than a 16-bit sample, and a clip without samples
    // counts as a failure, not as an empty success.
    const Case cases[] = {
        {"empty", {}, "not a WAV file"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"header only", Bytes(good.begin(), good.begin() + 12), "no format chunk"},
        {"no data", noData, "no data chunk"},
        {"cut format", truncatedFormat, "cut short"},
        {"oversized chunk", hugeChunk, "cut short"},
        {"compressed", handWav(2, 1, 8000, 4, {1, 2, 3, 4}), "unsupported sample format"},
        {"no channels", handWav(1, 0, 8000, 16, {1, 2}), "unsupported channel count"},
        {"rate zero", handWav(1, 1, 0, 16, {1, 2}), "unsupported sample rate"},
        {"half a sample", handWav(1, 1, 8000, 16, {1}), "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClipDecodeResult result = decodeWav(c.bytes, "broken");
        EXPECT_FALSE(result);
        // Only a part of the message is matched, so the words around it may change.
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

TEST(OggFiles, BrokenStreamsAreRefusedWithAReason) {
    const ClipDecodeResult notOgg = decodeOgg(Bytes{'R', 'I', 'F', 'F', 0, 0}, "x");
    EXPECT_FALSE(notOgg);
    EXPECT_NE(notOgg.error.find("not an Ogg file"), std::string::npos);
    // The right signature gets this stream past the first check, so it must fail in the Vorbis
    // decoding. The filler is computed, not random, and so is the same on each run.
    Bytes garbage{'O', 'g', 'g', 'S'};
    for (int i = 0; i < 400; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 37));
    const ClipDecodeResult bad = decodeOgg(garbage, "x");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("not a readable Ogg Vorbis stream"), std::string::npos);
}

// Gives each test an empty folder of its own in the temporary directory, with a "ui" subfolder,
// and deletes it afterwards.
class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's address keeps two fixtures alive in one process apart. The folder is still
        // cleared first, in case an earlier run left one of the same name.
        root = std::filesystem::temp_directory_path() / ("zed_audio_sounds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "ui");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The path is relative to root and its folder must exist already, as opening a stream creates
    // no directories. Binary mode keeps the bytes free of newline translation.
    void write(const std::filesystem::path& file, const Bytes& bytes) {
        std::ofstream out(root / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path root;
};

// A clip is named by its path below the root without the extension, and the extension's case
// doesn't matter: "ui/Click.WAV" becomes "ui/Click".
TEST_F(SoundFolder, LoadsGoodFilesByPathAndSkipsBrokenOnesWithAnError) {
    write("door.wav", encodeWav(sweep(8000, 800)));
    write("ui/Click.WAV", encodeWav(sweep(8000, 80)));
    write("broken.wav", Bytes{'R', 'I', 'F', 'F', 1, 2, 3});
    write("theme.ogg", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0});
    write("readme.txt", Bytes{'h', 'i'});
    AudioClipLibrary library;
    // Ten samples against the file's 800 tell which "door" the library ends up with.
    library.add(std::make_shared<AudioClip>("door", 1000, std::vector<float>(10, 0.1f)));

    LogCapture log;
    // Counts the clips that were loaded, not the files that were looked at.
    EXPECT_EQ(loadSoundFolder(root, library), 2u);
    ASSERT_TRUE(library.contains("door"));
    EXPECT_EQ(library.find("door")->sampleCount(), 800u);  // the file replaced the older clip
    EXPECT_TRUE(library.contains("ui/Click"));
    EXPECT_FALSE(library.contains("broken"));
    EXPECT_FALSE(library.contains("readme"));
    // Two entries for two broken files: the text file is passed over without a message. The checks
    // below also fix the order, "broken" before "theme".
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.entries()[0].text,
              "Sound file \"" + (root / "broken.wav").string() + "\": not a WAV file (no RIFF/WAVE header); skipped");
    EXPECT_EQ(log.entries()[1].text,
              "Sound file \"" + (root / "theme.ogg").string() + "\": not a readable Ogg Vorbis stream; skipped");
}

TEST_F(SoundFolder, AMissingFolderLoadsNothingQuietly) {
    AudioClipLibrary library;
    LogCapture log;
    EXPECT_EQ(loadSoundFolder(root / "absent", library), 0u);
    EXPECT_TRUE(log.entries().empty());
}

// Content names clips; a missing one is an error at the field, a null one is no clip.
class FakeFieldContext : public FieldContext {
public:
    SceneObject* resolveObject(std::string_view) override { return nullptr; }
    // Denies every asset, so a name that still decodes must have been found in the clip library.
    bool assetExists(std::string_view, std::string_view) const override { return false; }
    void expected(std::string_view what, std::string_view found) override { errors.push_back(std::string(what) + "/" + std::string(found)); }
    void fail(std::string message) override { errors.push_back(std::move(message)); }
    void push(std::string) override {}
    void pop() override {}
    std::vector<std::string> errors;
};

TEST(ClipFields, NamesResolveThroughTheLibrary) {
    // The library is shared by the whole process and the clip stays in it, hence a name no real
    // sound would use.
    audioClips().add(std::make_shared<AudioClip>("test_field_clip", 1000, std::vector<float>(5, 0.2f)));
    FakeFieldContext ctx;
    AudioClipRef clip;
    ASSERT_TRUE(FieldCodec<AudioClipRef>::decode(ContentValue{std::string("test_field_clip")}, clip, ctx));
    EXPECT_EQ(clip, audioClips().find("test_field_clip"));
    // clip still holds the sound from the step above, so this shows that null clears the field and
    // doesn't merely leave it alone.
    EXPECT_TRUE(FieldCodec<AudioClipRef>::decode(ContentValue{nullptr}, clip, ctx));
    EXPECT_EQ(clip, nullptr);
    EXPECT_FALSE(FieldCodec<AudioClipRef>::decode(ContentValue{std::string("no_such_sound")}, clip, ctx));
    EXPECT_FALSE(FieldCodec<AudioClipRef>::decode(ContentValue{std::int64_t{3}}, clip, ctx));
    // One error for the unknown name and one for the number; the successful decodes add none. Only
    // the first message's wording is fixed.
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_EQ(ctx.errors[0], "missing sound \"no_such_sound\"");
}

}  // namespace
}  // namespace engine
