// What the shipped mission scenes wire up around the manager: the music, and the dark
// mission's night.
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "mission_scene_fixture.h"

namespace missiontest {
namespace {

constexpr int darkMissionScene = 3;

class BothScenes : public MissionScene, public ::testing::WithParamInterface<int> {};

// Paused with the game, and on resume it goes on where it was: it is not started again.
TEST_P(BothScenes, PlayMusicThatPausesWithTheGameAndResumesWhereItWas) {
    load("Easy", GetParam());
    engine::AudioSource* music = manager->GPGamePause.music.get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    run(3.0);
    EXPECT_TRUE(music->isPlaying());
    runtime.world().notifyFocus(false);
    runtime.step(frame);
    ASSERT_TRUE(manager->isPaused);
    EXPECT_TRUE(music->isPaused());
    const float pausedAt = music->time();
    EXPECT_GT(pausedAt, 2.5f);
    run(2.0);
    find("/Canvas_Main/Pause/Resume").getComponent<engine::Button>()->click();
    runtime.step(frame);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), pausedAt, 0.1f);
}

TEST_P(BothScenes, LeaveTheMusicSilentWhenTheSettingIsOff) {
    runtime.store().setInt(game::keys::Music, 0);
    const engine::AudioSource* music = load("Easy", GetParam()).GPGamePause.music.get();
    ASSERT_NE(music, nullptr);
    run(1.0);
    EXPECT_FALSE(music->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Missions, BothScenes, ::testing::Values(2, darkMissionScene),
                         [](const auto& info) { return info.param == 2 ? "Mission" : "DarkMission"; });

float brightness(const engine::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

TEST_F(MissionScene, TheDarkMissionHasANightSkyAndTheDayMissionADaySky) {
    load("Easy", darkMissionScene);
    const engine::Camera* camera = engine::Camera::main(runtime.world());
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(brightness(camera->backgroundColor), 0.05f);
    EXPECT_LT(brightness(find("Dropcam").getComponent<engine::Camera>()->backgroundColor), 0.05f);
    EXPECT_LT(brightness(engine::RenderSettings::of(runtime.world()).ambientColor), 0.1f);

    load("Easy", 2);
    EXPECT_GT(brightness(engine::Camera::main(runtime.world())->backgroundColor), 0.2f);
}


// The player's calls into the manager's aids all land: none is reported as missing, the crosshair
// shows in play, and worn armour takes a blow no one survives, then wears off after 15 s.
TEST_F(MissionScene, ThePlayerAidsAnswerThePlayer) {
    load("Easy");
    run(3.0);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("GP_manager."), std::string::npos) << line;
    const engine::SceneObject& crossHair = find("/Canvas_Main/crossHair1");
    EXPECT_TRUE(crossHair.activeInHierarchy());
    EXPECT_TRUE(crossHair.getComponent<engine::UiImage>()->enabled());

    game::PlayerPref::IsPickArmor = true;  // as the armour button puts it on
    die();
    EXPECT_TRUE(game::PlayerPref::IsStartArmor);
    EXPECT_EQ(game::PlayerPref::Health, 500);
    run(14.5);
    EXPECT_TRUE(game::PlayerPref::IsPickArmor);
    run(1.0);
    EXPECT_FALSE(game::PlayerPref::IsPickArmor);
    die();
    EXPECT_EQ(game::PlayerPref::Health, 0);
}

}  // namespace
}  // namespace missiontest
