// The audio clock of the silent back end: sources start, run and end as they would on a device.
#include <cmath>
#include <memory>

#include "tests/audio/audio_fixture.h"

namespace engine::test {
namespace {

using PlaybackTiming = AudioWorld;

// The end is checked from both sides: one frame short the source still plays, one more frame and
// it has stopped. A clip that ran a frame long or short would fail.
TEST_F(PlaybackTiming, ClipPlaysForItsLengthOverThePitch) {
    // framesToEnd is 60 divided by the size of the pitch: 2.0 gives 30 and 0.5 gives 120. The sign
    // only turns the direction, so -2.0 also gives 30.
    struct Case {
        float pitch;
        int framesToEnd;  // of 1/60 s, for a 1 s clip
    };
    for (const Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}, Case{-1.0f, 60}, Case{-2.0f, 30}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = makeSource();
        source.pitch = c.pitch;
        source.play();
        frames(c.framesToEnd - 1);
        EXPECT_TRUE(source.isPlaying());
        frames(1);
        EXPECT_FALSE(source.isPlaying());
        // The time falls back to 0 after a natural end, also for a reversed clip.
        EXPECT_FLOAT_EQ(source.time(), 0.0f);
    }
    // The sources of all five cases share one world, so a count of 0 shows that each was let go
    // when it ended.
    EXPECT_EQ(audio.activeSourceCount(), 0u);
}

TEST_F(PlaybackTiming, ReversePlayStartsAtTheEndAndRunsDown) {
    AudioSource& source = makeSource();
    source.pitch = -1.0f;
    source.play();
    EXPECT_FLOAT_EQ(source.time(), 1.0f);
    // 15 frames are 0.25 s, taken off the clip length of 1 s instead of added to 0.
    frames(15);
    EXPECT_NEAR(source.time(), 0.75f, 1e-4);
}

// The end follows from the position and the current pitch, not from a moment fixed by play(). An
// end fixed at the start would come at frame 60, here it comes at frame 90.
TEST_F(PlaybackTiming, PitchChangedWhilePlayingChangesTheRemainingTime) {
    AudioSource& source = makeSource();
    source.play();
    frames(30);  // half the clip at pitch 1
    source.pitch = 0.5f;
    frames(59);  // the other half takes a second now
    EXPECT_TRUE(source.isPlaying());
    frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, LoopNeverStopsAndWrapsTheTime) {
    AudioSource& source = makeSource();
    source.loop = true;
    source.play();
    // 615 frames are 10.25 s, so ten passes drop out and 0.25 s remains.
    frames(60 * 10 + 15);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, 1e-3);
    source.loop = false;  // the running pass still finishes
    // 0.75 s of the pass is left, or 45 frames. 44 must still play, and the check after 46 leaves
    // one frame of room for rounding.
    frames(44);
    EXPECT_TRUE(source.isPlaying());
    frames(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, PauseKeepsTheTimeAndUnPauseResumesFromIt) {
    AudioSource& source = makeSource();
    source.play();
    frames(15);
    source.pause();
    const float heldAt = source.time();
    EXPECT_NEAR(heldAt, 0.25f, 1e-4);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // Five seconds is far longer than the clip, so a pause that merely reported itself while the
    // sound ran on would show here.
    frames(300);
    EXPECT_FLOAT_EQ(source.time(), heldAt);
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    // 15 of the 60 frames were used before the pause, so 45 are left: 44 still playing, then the
    // last.
    frames(44);
    EXPECT_TRUE(source.isPlaying());
    frames(1);
    EXPECT_FALSE(source.isPlaying());
}

// A pause without a sound must not stay behind as a flag, or the later play() would begin paused.
TEST_F(PlaybackTiming, PauseWithNothingPlayingIsIgnored) {
    AudioSource& source = makeSource();
    source.pause();
    EXPECT_FALSE(source.isPaused());
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(PlaybackTiming, DelayedPlayWaitsThenPlaysTheWholeClip) {
    AudioSource& source = makeSource();
    source.playDelayed(0.5f);
    EXPECT_TRUE(source.isPlaying());  // committed to play
    // The delay of 0.5 s takes exactly these 30 frames and the time stays at 0 throughout. The
    // clip then needs its full 60, so the source ends at frame 90 after play was asked for.
    frames(30);
    EXPECT_NEAR(source.time(), 0.0f, 1e-4);
    frames(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4);
    frames(29);
    EXPECT_TRUE(source.isPlaying());
    frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, ScheduledPlayStartsOnTheAudioClockEvenBetweenFrames) {
    // Moves the audio clock off zero, so a due time taken as a delay from now would not pass
    // unnoticed.
    frames(6);
    AudioSource& source = makeSource();
    // 0.255 s is 15.3 frames. The loop below leaves after the 16th, about 0.0117 s past due, far
    // more than the tolerance, so a start rounded to a frame edge fails.
    const double due = audio.time() + 0.255;  // lands inside a frame
    source.playScheduled(due);
    while (audio.time() < due) frames(1);
    // It started when due, not at the frame edge: the overshoot is already played.
    EXPECT_NEAR(source.time(), audio.time() - due, 1e-4);
    AudioSource& late = makeSource(plainClip(1.0), "Late");
    late.playScheduled(audio.time() - 0.5);  // already past: starts at once, that far in
    frames(1);
    // Counted from the due time, not from the call: 0.5 s already missed plus the one frame just
    // run.
    EXPECT_NEAR(late.time(), 0.5 + frame, 1e-4);
}

TEST_F(PlaybackTiming, StopCancelsADelayedStart) {
    AudioSource& source = makeSource();
    source.playDelayed(0.2f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    // The delay was 12 frames. A start left pending would have begun by now and still be playing,
    // as its clip would last until frame 72.
    frames(30);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, OneShotsOverlapAndEndOnTheirOwn) {
    // The 2 s clip outlasts both shots, so it accounts for one voice in each count below.
    AudioSource& source = makeSource(plainClip(2.0));
    const AudioClipRef shot = plainClip(0.5, "shot");
    source.play();
    source.playOneShot(shot, 0.5f);
    frames(15);
    source.playOneShot(shot);
    EXPECT_NEAR(source.time(), 0.25f, 1e-4);  // the clip's time, untouched by one-shots
    frames(20);  // the first one-shot has ended, the second has 1/6 s left
    EXPECT_EQ(audio.voicesInUse(), 2);
    // Frame 45: the second shot began at frame 15 and lasts 30 frames, so it has just ended and
    // only the clip holds a voice.
    frames(10);
    EXPECT_EQ(audio.voicesInUse(), 1);
    EXPECT_NEAR(source.time(), 0.75f, 1e-4);
}

// isPlaying() covers one-shots as well as the clip, while time() speaks for the clip alone and
// stays 0 without one.
TEST_F(PlaybackTiming, OneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    AudioSource& source = makeSource(nullptr);
    source.playOneShot(plainClip(0.5, "shot"));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    frames(29);
    EXPECT_TRUE(source.isPlaying());
    frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, StopEndsTheClipAndEveryOneShot) {
    AudioSource& source = makeSource();
    source.play();
    source.playOneShot(plainClip(0.5, "shot"));
    frames(1);
    // After one frame the clip has 59 frames left and the shot 29, so neither can have ended by
    // itself.
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    frames(1);
    EXPECT_EQ(audio.voicesInUse(), 0);
}

// A null clip is ignored by each way of starting, and the source never enters the active count,
// not even to wait out a delay.
TEST_F(PlaybackTiming, NullClipsDoNothing) {
    AudioSource& source = makeSource(nullptr);
    source.play();
    source.playDelayed(0.1f);
    source.playOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.clipLength(), 0.0f);
    frames(2);
    EXPECT_EQ(audio.activeSourceCount(), 0u);
}

TEST_F(PlaybackTiming, ClipLengthAndSeeking) {
    AudioSource& source = makeSource(plainClip(1.5));
    EXPECT_FLOAT_EQ(source.clipLength(), 1.5f);
    source.play();
    // A seek while playing moves the end too: 0.25 s of the 1.5 s is left, which is 15 frames.
    source.setTime(1.25f);
    frames(14);
    EXPECT_TRUE(source.isPlaying());
    frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, SettingsThatAreNotNumbersHoldTheSoundSilently) {
    AudioSource& source = makeSource();
    source.play();
    frames(6);
    // Each of the three values is NaN. The seek is ignored and the pitch moves nothing, so the
    // time stays at the 0.1 s reached after 6 frames, while the source still counts as playing but
    // holds no voice.
    source.pitch = std::nanf("");
    source.volume = std::nanf("");
    source.setTime(std::nanf(""));
    frames(120);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-4);
    EXPECT_EQ(source.audibleVolume(), 0.0f);
    EXPECT_EQ(audio.voicesInUse(), 0);
    source.pitch = 1.0f;
    source.volume = 1.0f;
    // The sound goes on from where it was held: 60 frames less the 6 already played.
    frames(54);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, TimeScaleDoesNotTouchTheAudioClock) {
    // Set before the first frame, so the world clock stays at exactly 0 while the audio clock
    // reaches 1 s.
    world.clock().setTimeScale(0.0f);
    AudioSource& source = makeSource();
    source.play();
    frames(60);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(audio.time(), 1.0, 1e-4);
    EXPECT_DOUBLE_EQ(world.clock().time(), 0.0);
}

TEST_F(PlaybackTiming, GlobalPauseHoldsSourcesUnlessTheyIgnoreIt) {
    AudioSource& held = makeSource(plainClip(1.0), "Held");
    AudioSource& menu = makeSource(plainClip(1.0), "Menu");
    AudioSource& delayed = makeSource(plainClip(1.0), "Delayed");
    menu.ignoreListenerPause = true;
    held.play();
    menu.play();
    delayed.playDelayed(0.1f);
    audio.setPaused(true);
    // Two seconds, twice the clip length, so the source that ignores the pause has time to end.
    frames(120);
    EXPECT_FLOAT_EQ(held.time(), 0.0f);
    EXPECT_FALSE(menu.isPlaying());  // ran out while the rest were held
    audio.setPaused(false);
    // Six frames are 0.1 s: the first source plays that much while the third only uses up its
    // delay, and needs six more to reach 0.1 s itself.
    frames(6);
    EXPECT_NEAR(held.time(), 0.1f, 1e-4);
    EXPECT_NEAR(delayed.time(), 0.0f, 1e-4);  // its delay was held too
    frames(6);
    EXPECT_NEAR(delayed.time(), 0.1f, 1e-4);
    EXPECT_NEAR(audio.time(), 2.2, 1e-4);  // the clock itself ran on
}

TEST_F(PlaybackTiming, DisablingStopsAndEnablingPlaysOnAwake) {
    AudioSource& source = makeSource();
    source.playOnAwake = true;
    source.play();
    frames(10);
    // Disabling is a stop, not a pause: enabling again starts at 0, not 10 frames in.
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.setEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);

    SceneObject& dormant = world.createObject("Dormant");
    // Inactive before the component is added, so the clip can be set before the source wakes.
    // playOnAwake is left alone here, which shows that it is on by default.
    dormant.setActive(false);
    auto& later = dormant.addComponent<AudioSource>();
    later.clip = plainClip(1.0);
    EXPECT_FALSE(later.isPlaying());
    dormant.setActive(true);
    EXPECT_TRUE(later.isPlaying());
}

TEST_F(PlaybackTiming, NamedOperationsDriveTheSource) {
    AudioSource& source = makeSource();
    EXPECT_TRUE(source.call("PlayDelayed", Value{0.5f}));
    frames(45);
    // 45 frames less the 30 of the delay leave 15, or 0.25 s.
    EXPECT_NEAR(source.time(), 0.25f, 1e-4);
    EXPECT_TRUE(source.call("Pause"));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.call("UnPause"));
    // Play on a source that has just resumed at 0.25 s starts the clip over.
    EXPECT_TRUE(source.call("Play"));
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(source.call("Stop"));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(PlaybackTiming, DestroyingAPlayingObjectLetsGoOfIt) {
    AudioSource& source = makeSource();
    source.play();
    frames(1);
    EXPECT_EQ(audio.voicesInUse(), 1);
    // The component goes with its object, so source must not be used after this. The checks ask
    // only the audio system.
    world.destroy(source.object());
    frames(2);
    EXPECT_EQ(audio.activeSourceCount(), 0u);
    EXPECT_EQ(audio.voicesInUse(), 0);
}

// Builds its own world and system, since the system has to be destroyed while the world and its
// source live on. The world must then answer null for its system, and stop() must still work.
TEST(AudioSystemLifetime, SourcesOutliveTheSystemSafely) {
    World world;
    auto audio = std::make_unique<AudioSystem>(world, silentAudio());
    auto& source = world.createObject("Speaker").addComponent<AudioSource>();
    source.clip = plainClip(1.0);
    source.play();
    world.step(frame);
    EXPECT_EQ(AudioSystem::of(world), audio.get());
    audio.reset();
    EXPECT_EQ(AudioSystem::of(world), nullptr);
    world.step(frame);  // no system: the source no longer advances, and nothing dangles
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine::test
