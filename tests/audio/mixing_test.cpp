// What the mix makes of distance, the listener, the mixer and the voice limit.
#include <algorithm>
#include <cmath>

#include "engine/audio/attenuation.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/transform.h"
#include "tests/audio/audio_fixture.h"

namespace engine::test {
namespace {

TEST(Rolloff, CurvesByDistance) {
    struct Case {
        AudioRolloff rolloff;
        float distance, minDistance, maxDistance, gain;
    };
    // Linear falls evenly from 1 at minDistance to 0 at maxDistance: at 5.5 between 1 and 10 it is
    // 1 - 4.5 / 9 = 0.5. Logarithmic is minDistance over distance, so 2 / 8 = 0.25. Anything
    // nearer than minDistance, even a negative distance, gives full gain.
    const Case cases[] = {
        {AudioRolloff::Linear, 0.0f, 1.0f, 10.0f, 1.0f},
        {AudioRolloff::Linear, 1.0f, 1.0f, 10.0f, 1.0f},
        {AudioRolloff::Linear, 5.5f, 1.0f, 10.0f, 0.5f},
        {AudioRolloff::Linear, 10.0f, 1.0f, 10.0f, 0.0f},
        {AudioRolloff::Linear, 50.0f, 1.0f, 10.0f, 0.0f},
        {AudioRolloff::Linear, 3.0f, 0.0f, 12.0f, 0.75f},
        {AudioRolloff::Linear, 2.0f, 5.0f, 1.0f, 1.0f},  // max below min counts as min
        {AudioRolloff::Linear, 6.0f, 5.0f, 1.0f, 0.0f},
        {AudioRolloff::Logarithmic, 0.5f, 1.0f, 500.0f, 1.0f},
        {AudioRolloff::Logarithmic, 2.0f, 1.0f, 500.0f, 0.5f},
        {AudioRolloff::Logarithmic, 8.0f, 2.0f, 500.0f, 0.25f},
        {AudioRolloff::Logarithmic, 10.0f, 1.0f, 10.0f, 0.1f},
        {AudioRolloff::Logarithmic, 100.0f, 1.0f, 10.0f, 0.1f},  // held from maxDistance on
        {AudioRolloff::Logarithmic, 3.0f, 0.0f, 10.0f, 0.0f},    // no near field: silent off the point
        {AudioRolloff::Logarithmic, -4.0f, 1.0f, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << enumName(c.rolloff) << " d=" << c.distance << " min=" << c.minDistance
                                        << " max=" << c.maxDistance);
        EXPECT_NEAR(rolloffGain(c.rolloff, c.distance, c.minDistance, c.maxDistance), c.gain, 1e-5);
    }
}

TEST(Mixer, DecibelsAndTheSfxParameter) {
    EXPECT_FLOAT_EQ(decibelsToGain(0.0f), 1.0f);
    // Gain is 10 to the power of dB / 20, so -6.0206 halves and -20 leaves a tenth.
    EXPECT_NEAR(decibelsToGain(-6.0206f), 0.5f, 1e-4);
    EXPECT_NEAR(decibelsToGain(-20.0f), 0.1f, 1e-6);
    EXPECT_NEAR(decibelsToGain(6.0206f), 2.0f, 1e-3);
    // From -80 dB down the gain is exactly 0, where the formula would still give 0.0001. The mix
    // can then treat the sound as silent.
    EXPECT_EQ(decibelsToGain(-80.0f), 0.0f);
    EXPECT_EQ(decibelsToGain(-200.0f), 0.0f);

    AudioMixer mixer;
    EXPECT_EQ(mixer.getFloat("SFX"), 0.0f);
    EXPECT_TRUE(mixer.setFloat("SFX", -80.0f));
    EXPECT_EQ(mixer.getFloat("SFX"), -80.0f);
    EXPECT_EQ(mixer.groupGain("SFX"), 0.0f);
    // Setting an unknown parameter fails and doesn't create it, so reading it back gives no value.
    EXPECT_FALSE(mixer.setFloat("Voices", 0.0f));
    EXPECT_FALSE(mixer.getFloat("Voices").has_value());
    // An empty or unknown group has gain 1, so a source routed nowhere is heard unchanged.
    EXPECT_EQ(mixer.groupGain(""), 1.0f);
    EXPECT_EQ(mixer.groupGain("Voices"), 1.0f);
}

using Mixing = AudioWorld;

TEST_F(Mixing, ListenerVolumeAndSfxScaleWhatIsHeard) {
    AudioSource& effect = makeSource(plainClip(1.0), "Effect");
    AudioSource& music = makeSource(plainClip(1.0), "Music");
    effect.output = "SFX";
    effect.volume = 0.8f;
    effect.play();
    music.play();
    frames(1);
    EXPECT_FLOAT_EQ(effect.audibleVolume(), 0.8f);

    audio.mixer().setFloat("SFX", -6.0206f);
    audio.setListenerVolume(0.5f);
    frames(1);
    // The factors multiply: 0.8 of its own volume, 0.5 from SFX and 0.5 from the listener make
    // 0.2.
    EXPECT_NEAR(effect.audibleVolume(), 0.2f, 1e-4);
    EXPECT_NEAR(music.audibleVolume(), 0.5f, 1e-6);  // not routed to SFX

    audio.mixer().setFloat("SFX", -80.0f);
    frames(1);
    EXPECT_EQ(effect.audibleVolume(), 0.0f);
    // A source with no audible volume gives up its voice, so only the music still holds one.
    EXPECT_EQ(audio.voicesInUse(), 1);

    audio.setListenerVolume(0.0f);
    frames(1);
    EXPECT_EQ(music.audibleVolume(), 0.0f);
    EXPECT_EQ(audio.voicesInUse(), 0);
    // Silenced sounds still keep time and end when due.
    EXPECT_TRUE(music.isPlaying());
    // Four frames have run since play(); 56 more make 60, the one second the clip lasts. A frame
    // added or removed above shifts this count.
    frames(56);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(Mixing, MuteAndVolumeZeroKeepTime) {
    AudioSource& source = makeSource();
    source.mute = true;
    source.play();
    frames(30);
    EXPECT_EQ(source.audibleVolume(), 0.0f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4);
    source.mute = false;
    // The voice starts only on this 31st frame, so its offset is 31/60 of a second and not the
    // start of the clip.
    frames(1);
    EXPECT_FLOAT_EQ(source.audibleVolume(), 1.0f);
    // Heard from where its time has got to.
    EXPECT_NEAR(silent().voice(0).start.offset, 31.0 / 60.0, 1e-4);
}

TEST_F(Mixing, PositionalSourcesFallOffAndTurnWithTheListener) {
    SceneObject& head = world.createObject("Head");
    head.addComponent<AudioListener>();
    head.transform().setPosition({10.0f, 0.0f, 0.0f});
    head.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +X

    AudioSource& source = makeSource();
    source.transform().setPosition({12.0f, 0.0f, 0.0f});
    source.spatialBlend = 1.0f;
    source.dopplerLevel = 0.0f;
    source.play();
    frames(1);
    // The source is 2 m away and full gain ends at 1 m, so the default curve gives 1 / 2.
    EXPECT_NEAR(source.audibleVolume(), 0.5f, 1e-5);
    // Directions are in the listener's own space: the source lies along the world's +X, which is
    // straight ahead, +Z, for a listener turned 90 degrees.
    const Vec3 ahead = silent().voice(0).mix.direction;
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5);
    EXPECT_NEAR(ahead.z, 1.0f, 1e-5);

    source.spatialBlend = 0.5f;  // half plain, half positional
    frames(1);
    // Half of the plain gain 1 plus half of the positional gain 0.5 make 0.75.
    EXPECT_NEAR(source.audibleVolume(), 0.75f, 1e-5);

    source.spatialBlend = 1.0f;
    source.rolloff = AudioRolloff::Linear;
    source.maxDistance = 3.0f;
    source.transform().setPosition({10.0f, 0.0f, -2.0f});  // to the listener's right
    frames(1);
    // Still 2 m away, but now on a line from 1 m to 3 m: 1 - 1 / 2 = 0.5.
    EXPECT_NEAR(source.audibleVolume(), 0.5f, 1e-5);
    EXPECT_NEAR(silent().voice(0).mix.direction.x, 1.0f, 1e-5);
}

// The two listeners are 4 m apart with the source at the first one, so the volume tells which is
// in use: 1 / 4 at the far one, full gain at the near one.
TEST_F(Mixing, TheListenerEnabledLastCountsAndDisablingFallsBack) {
    SceneObject& near = world.createObject("Near");
    near.addComponent<AudioListener>();
    SceneObject& far = world.createObject("Far");
    auto& farEar = far.addComponent<AudioListener>();
    far.transform().setPosition({0.0f, 0.0f, 4.0f});
    AudioSource& source = makeSource();
    source.spatialBlend = 1.0f;
    source.dopplerLevel = 0.0f;
    source.play();
    frames(1);
    EXPECT_NEAR(source.audibleVolume(), 0.25f, 1e-5);  // heard from 4 m
    farEar.setEnabled(false);
    frames(1);
    EXPECT_NEAR(source.audibleVolume(), 1.0f, 1e-5);  // back at the first listener
}

TEST_F(Mixing, PanAppliesToThePlainPart) {
    AudioSource& source = makeSource();
    // The source keeps its default blend, which is plain; full left pan then shows as a direction
    // with nothing ahead in it.
    source.panStereo = -1.0f;
    source.play();
    frames(1);
    const Vec3 left = silent().voice(0).mix.direction;
    EXPECT_NEAR(left.x, -1.0f, 1e-5);
    EXPECT_NEAR(left.z, 0.0f, 1e-5);
}

TEST_F(Mixing, ApproachingSourceSoundsHigherWithoutChangingItsTime) {
    AudioSource& source = makeSource(plainClip(10.0));
    source.spatialBlend = 1.0f;
    source.transform().setPosition({0.0f, 0.0f, 100.0f});
    source.play();
    // Gives the source a known position from which its movement can be measured.
    frames(1);
    for (int i = 0; i < 2; ++i) {
        // Speed follows from the change of position per frame. No listener is made here, and
        // moving towards the origin counts as approaching. At a tenth of the speed of sound the
        // pitch is 343 / 308.7, about 1.111.
        source.transform().setPosition(source.transform().position() - Vec3{0.0f, 0.0f, 34.3f / 60.0f});  // 34.3 m/s
        frames(1);
    }
    EXPECT_NEAR(silent().voice(0).mix.pitch, 343.0f / (343.0f - 34.3f), 1e-3);
    // Three frames of plain clock time: the raised pitch must not make the source's own time run
    // faster.
    EXPECT_NEAR(source.time(), 3.0f / 60.0f, 1e-4);
}

// Allows two voices in place of the fixture's usual eight, so a third source is already one too
// many.
class VoiceLimit : public AudioWorld {
protected:
    VoiceLimit() : AudioWorld(2) {}
};

TEST_F(VoiceLimit, TheLoudestAreHeardAndTheRestKeepTime) {
    AudioSource& quiet = makeSource(plainClip(1.0), "Quiet");
    AudioSource& loud = makeSource(plainClip(1.0), "Loud");
    AudioSource& middle = makeSource(plainClip(1.0), "Middle");
    quiet.volume = 0.2f;
    loud.volume = 0.9f;
    middle.volume = 0.5f;
    // The quietest starts first, so the order of starting can't be what decides who is heard.
    for (AudioSource* s : {&quiet, &loud, &middle}) s->play();
    frames(1);
    EXPECT_EQ(audio.voicesInUse(), 2);
    float heard[2] = {silent().voice(0).mix.gain, silent().voice(1).mix.gain};
    // Which source gets which voice is not part of the test, so the gains are sorted before they
    // are compared.
    std::sort(heard, heard + 2);
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
    EXPECT_FLOAT_EQ(heard[1], 0.9f);
    EXPECT_TRUE(quiet.isPlaying());

    loud.stop();
    frames(1);
    EXPECT_EQ(audio.voicesInUse(), 2);  // the quiet one takes over the voice, where its time has got to
    const SilentBackend::Voice& v0 = silent().voice(0);
    const SilentBackend::Voice& v1 = silent().voice(1);
    // The other voice belongs to the middle source at 0.5, so the lower gain marks the quiet one.
    const SilentBackend::Voice& quietVoice = v0.mix.gain < v1.mix.gain ? v0 : v1;
    EXPECT_FLOAT_EQ(quietVoice.mix.gain, 0.2f);
    // Two frames have passed since play(), and the first counts although the source had no voice
    // then.
    EXPECT_NEAR(quietVoice.start.offset, 2.0 / 60.0, 1e-5);
}

}  // namespace
}  // namespace engine::test
