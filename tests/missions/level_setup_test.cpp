// The level set-up on the shipped mission scene: which template a level number places, and what
// the set-up does to the player.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "game/missions/intro_skip.h"
#include "game/missions/level_atmosphere.h"
#include "game/missions/player_angle.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/smooth_mouse_look.h"
#include "tests/missions/intro_fixture.h"

namespace introtest {
namespace {

using LevelSetup = IntroScene;

// Mission 1..9 each places its level; a number off either end of the list places nothing and
// heads home (the menu scene replaces the mission), and a number off the mission table types blank
// names instead of reading past it.
TEST_F(LevelSetup, LevelNumberPicksTheTemplateOrGoesHome) {
    struct Case {
        int levelNo;
        bool placed;
    };
    for (const Case c : {Case{1, true}, Case{9, true}, Case{0, false}, Case{10, false}, Case{-3, false}}) {
        game::PlayerPref::resetToStartValues();
        load(c.levelNo);
        EXPECT_EQ(find("Mission Test Level") != nullptr, c.placed) << c.levelNo;
        EXPECT_EQ(log.contains("LevelZombieInfo: " + std::to_string(c.levelNo) + " 9"), c.placed) << c.levelNo;
        runtime.step(frame);
        runtime.step(frame);
        EXPECT_EQ(runtime.scenes().activeSceneName(), c.placed ? "Mission" : "ZombieMenu") << c.levelNo;
    }
}

// Level 3 of a list of three places the third; level 4 goes home; a template that is not in the
// content goes home too.
TEST_F(LevelSetup, ShortListAndMissingTemplate) {
    struct Case {
        std::vector<std::string> templates;
        int levelNo;
        const char* placed;  // the root expected, or null for home
    };
    const std::vector<std::string> three{"levels/test_level_pickups", "levels/test_level", "levels/mission_test"};
    for (const Case& c : {Case{three, 3, "Mission Test Level"}, Case{three, 2, "TestLevel"}, Case{three, 4, nullptr},
                          Case{{"levels/no_such_level"}, 1, nullptr}}) {
        game::LevelZombieInfo::levelTemplateOverride.clear();  // the list alone decides here
        ASSERT_TRUE(runtime.scenes().loadNow(1).empty());
        game::PlayerPref::LevelNo = c.levelNo;
        engine::SceneObject& manager = runtime.world().createObject("Probe Manager");
        manager.setActive(false);
        manager.addComponent<game::GP_manager>();
        auto& setup = manager.addComponent<game::LevelZombieInfo>();
        for (const auto& name : c.templates) setup.GOLevel.push_back({name});
        manager.setActive(true);
        EXPECT_EQ(static_cast<bool>(setup.ObLevel), c.placed != nullptr) << c.levelNo;
        if (c.placed && setup.ObLevel) {
            EXPECT_EQ(setup.ObLevel->name(), c.placed);
        }
        runtime.step(frame);
        runtime.step(frame);
        // Going home reloads the menu, and the probe goes with the old scene.
        EXPECT_EQ(find("Probe Manager") == nullptr, c.placed == nullptr) << c.levelNo;
    }
}

TEST_F(LevelSetup, PlayerStartsAtTheLevelsStartWithItsLimits) {
    game::PlayerPref::Total_Enemy_Instantitale = 7;
    load(1);
    const engine::SceneObject* start = find("PlayerPosition");
    ASSERT_NE(start, nullptr);
    const auto* angle = start->getComponent<game::PlayerAngle>();
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(find("FPS Player")->transform().position(), start->transform().position());
    const auto* walker = runtime.world().findComponent<game::krelRigidBodyWalker>(true);
    EXPECT_FLOAT_EQ(walker->walkSpeed, 4.25f);
    EXPECT_FLOAT_EQ(walker->sprintSpeed, 6.5f);
    EXPECT_EQ(runtime.world().findComponent<game::InputControl>(true)->IsCanMove, angle->isCanMove);
    const auto* look = runtime.world().findComponent<game::SmoothMouseLook>(true);
    EXPECT_TRUE(look->setangle);
    EXPECT_FLOAT_EQ(look->minimumX, angle->minimumX);
    EXPECT_FLOAT_EQ(look->maximumX, angle->maximumX);
    EXPECT_EQ(game::PlayerPref::Total_Enemy_Instantitale, 7);
    runtime.step(frame);
    EXPECT_EQ(game::PlayerPref::Total_Enemy_Instantitale, 0);
    // The intro holds the player and the waves.
    EXPECT_TRUE(inputHeld());
    EXPECT_FALSE(wavesOn());
}

// A level's atmosphere is laid over the scene's: fog and ambient light, the sun, and the sky of
// every camera that clears to a colour; the weapon camera, which keeps the depth only, is left.
TEST_F(LevelSetup, LevelAtmosphereOverTheScenes) {
    load(1);
    engine::SceneObject& probe = runtime.world().createObject("Probe Atmosphere");
    probe.setActive(false);
    auto& atmosphere = probe.addComponent<game::LevelAtmosphere>();
    atmosphere.skyColor = {0.1f, 0.2f, 0.3f, 1};
    atmosphere.ambientColor = {0.05f, 0.06f, 0.07f, 1};
    atmosphere.fog = false;
    atmosphere.fogDensity = 0.04f;
    atmosphere.sunIntensity = 0.2f;
    atmosphere.sunRotation = {30, 90, 0};
    const auto* weaponCamera = find("Weapon Camera")->getComponent<engine::Camera>();
    const engine::Color weaponBackground = weaponCamera->backgroundColor;
    probe.setActive(true);

    const engine::RenderSettings& settings = engine::RenderSettings::of(runtime.world());
    EXPECT_EQ(settings.ambientColor, atmosphere.ambientColor);
    EXPECT_FALSE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.04f);
    const engine::Light* sun = engine::Light::firstActiveDirectional(runtime.world());
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->intensity, 0.2f);
    const engine::Vec3 sunForward = sun->object().transform().forward();
    const engine::Vec3 wanted = engine::Quat::euler({30, 90, 0}) * engine::Vec3::forward;
    EXPECT_NEAR(engine::distance(sunForward, wanted), 0.0f, 1e-4f);
    EXPECT_EQ(find("Main Camera")->getComponent<engine::Camera>()->backgroundColor, atmosphere.skyColor);
    EXPECT_EQ(find("Dropcam")->getComponent<engine::Camera>()->backgroundColor, atmosphere.skyColor);
    EXPECT_EQ(weaponCamera->backgroundColor, weaponBackground);
}

// The timed missions' levels carry their minutes to the manager: the clock counts down from them,
// and with no extra objective built yet the kills alone complete the mission; the others count up.
TEST_F(LevelSetup, TimedLevelsCountDown) {
    struct Case {
        int mission;
        int minutes;  // 0: not timed
    };
    for (const Case c : {Case{4, 5}, Case{7, 6}, Case{1, 0}}) {
        game::LevelZombieInfo::levelTemplateOverride.clear();  // each mission's own level
        game::PlayerPref::resetToStartValues();
        game::PlayerPref::DefuseBombTime = 9;  // left over from another mission
        load(c.mission);
        game::skipIntro(runtime.world());
        run(2.0);
        EXPECT_EQ(game::PlayerPref::isExtraItemPick, c.minutes > 0) << c.mission;
        EXPECT_EQ(game::PlayerPref::DefuseBombTime, c.minutes) << c.mission;
        EXPECT_EQ(game::PlayerPref::TotalExtraTask, 0) << c.mission;
        const auto* clock = find("TxtTime")->getComponent<engine::Text>();
        const std::string wanted = c.minutes ? std::to_string(c.minutes - 1) + ":58" : "0:02";
        EXPECT_EQ(clock->text, wanted) << c.mission;
    }
}

// The developer's level override places its template whichever mission number is played.
TEST_F(LevelSetup, OverridePlacesItsLevelForAnyMission) {
    for (const int mission : {1, 5, 9}) {
        game::LevelZombieInfo::levelTemplateOverride = "levels/test_level";
        load(mission);
        EXPECT_NE(find("TestLevel"), nullptr) << mission;
        EXPECT_EQ(level().ObLevel->name(), "TestLevel") << mission;
    }
}

}  // namespace
}  // namespace introtest
