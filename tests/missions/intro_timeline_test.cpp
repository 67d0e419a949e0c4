// The intro on a stepped clock: the typed mission text, the flight and its end, and the skip.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/missions/gp_animation.h"
#include "game/missions/intro_skip.h"
#include "tests/missions/intro_fixture.h"

namespace introtest {
namespace {

constexpr const char* kLines[] = {"Mission Name", "Mission Date", "Mission Location", "Mission Initialize"};

class Intro : public IntroScene {
protected:
    // Steps to the end of the typing: the last line complete. Its time, or -1.
    double typeAll() {
        return runUntil([this] { return typed("Mission Initialize") == "Initializing Mission Sequence..."; });
    }
    double untilFlying() {
        return runUntil([this] { return flying(); });
    }
};

TEST_F(Intro, TypesEachLineInTurnFromTheMissionTable) {
    load(3);
    runtime.step(frame);
    EXPECT_EQ(typed("Mission Name").size(), 1u);  // one letter at a time
    EXPECT_EQ(typed("Mission Date"), "");
    const double nameDone = runUntil([this] { return typed("Mission Name") == "Mission: The Chapel"; });
    ASSERT_GE(nameDone, 0);
    // The next line begins only as the one before is done.
    EXPECT_LE(typed("Mission Date").size(), 1u);
    ASSERT_GE(typeAll(), 0);
    EXPECT_EQ(typed("Mission Date"), "Date: October 14, 23:50");
    EXPECT_EQ(typed("Mission Location"), "Location: St. Aldric's cemetery");
    EXPECT_EQ(line("Mission Name")->detailsTypingIndex, 1);
    // The panel stays a second, then goes, and the flight and its skip button come.
    run(0.9);
    EXPECT_NE(find("Intro Info"), nullptr);
    EXPECT_FALSE(flying());
    run(0.2);
    EXPECT_EQ(find("Intro Info"), nullptr);
    EXPECT_TRUE(flying());
    EXPECT_TRUE(find("Skip Flight")->activeInHierarchy());
}

// A mission number off the table types the labels alone instead of reading past it.
TEST_F(Intro, MissionNumberOffTheTableTypesBlankNames) {
    game::PlayerPref::MissionNo = 42;
    game::PlayerPref::LevelNo = 1;
    ASSERT_TRUE(runtime.scenes().loadNow(missionScene).empty());
    ASSERT_GE(typeAll(), 0);
    EXPECT_EQ(typed("Mission Name"), "Mission: ");
    EXPECT_EQ(typed("Mission Location"), "Location: ");
}

// Neither a line with nothing to type nor a line told to stop may hold the intro up for good.
TEST_F(Intro, AStalledLineStillEndsThePanel) {
    for (const bool emptyLine : {true, false}) {
        load(1);
        game::Typewriter* date = line("Mission Date");
        if (emptyLine) {
            date->IsDate = false;
            date->textToWrite.clear();
        } else {
            line("Mission Name")->doSkip = true;
        }
        EXPECT_GE(untilFlying(), 0) << emptyLine;
        EXPECT_EQ(find("Intro Info"), nullptr) << emptyLine;
    }
}

TEST_F(Intro, FlightTimeline) {
    load(1);
    ASSERT_GE(untilFlying(), 0);
    // Flight start: the controls go, the main camera sees almost nothing, the waves wait.
    EXPECT_FALSE(find("FPSMenu")->activeSelf());
    EXPECT_FLOAT_EQ(mainFarClip(), 5.0f);
    EXPECT_TRUE(inputHeld());
    game::FlythroughCameraController* camera = flight();
    ASSERT_NE(camera, nullptr);
    run(0.6);
    EXPECT_FLOAT_EQ(camera->percentage, 0.0f);
    EXPECT_EQ(camera->transform().position(), camera->movePath.front());
    run(0.3);
    EXPECT_GT(camera->percentage, 0.0f);
    run(5.0);
    EXPECT_GT(camera->percentage, 0.5f);
    EXPECT_LT(camera->percentage, 1.0f);
    run(5.0);
    EXPECT_FLOAT_EQ(camera->percentage, 1.0f);
    // It ends behind the player, looking the way he looks.
    EXPECT_LT(engine::distance(camera->transform().position(), camera->movePath.back()), 1e-3f);
    EXPECT_GT(camera->transform().forward().z, 0.9f);
    EXPECT_FALSE(wavesOn());
    EXPECT_TRUE(inputHeld());
    run(1.6);
    // The hold is over: the player and the waves take over.
    EXPECT_FALSE(flying());
    EXPECT_TRUE(wavesOn());
    EXPECT_FALSE(inputHeld());
    EXPECT_FLOAT_EQ(mainFarClip(), 500.0f);
    EXPECT_TRUE(find("FPSMenu")->activeSelf());
    EXPECT_TRUE(log.contains("show canva"));
    EXPECT_FALSE(game::PlayerPref::isSkipCamera);
    // The task banner shows as play begins and goes 10 s later.
    EXPECT_TRUE(log.contains("TargetTaskTextShow1"));
    run(1.0);
    EXPECT_FALSE(find("Skip Flight")->activeInHierarchy());  // nothing left to skip
    run(8.5);
    EXPECT_FALSE(log.contains("TargetTaskTextShow2"));
    run(0.6);
    EXPECT_TRUE(log.contains("TargetTaskTextShow2"));
}

// The skip button at each point of the flight, and the run's skip before the first frame: the
// rig goes, the waves and the player start at once, the button goes away, and the skip is
// remembered.
TEST_F(Intro, SkipAtEachPoint) {
    struct Case {
        const char* when;
        double afterFlightStart;  // < 0: before the panel has ended
    };
    for (const Case c : {Case{"first frame", -1}, Case{"before the flight moves", 0.3}, Case{"mid-flight", 5.0},
                         Case{"in the hold", 11.5}}) {
        game::PlayerPref::resetToStartValues();
        log.clear();
        load(1);
        if (c.afterFlightStart < 0) {
            game::skipIntro(runtime.world());
        } else {
            ASSERT_GE(untilFlying(), 0) << c.when;
            run(c.afterFlightStart);
            find("Skip Flight")->getComponent<engine::Button>()->onClick.invoke();
        }
        runtime.step(frame);
        EXPECT_EQ(find("FlyingCamera"), nullptr) << c.when;
        EXPECT_EQ(find("Intro Info"), nullptr) << c.when;
        EXPECT_TRUE(wavesOn()) << c.when;
        EXPECT_FALSE(inputHeld()) << c.when;
        EXPECT_FLOAT_EQ(mainFarClip(), 500.0f) << c.when;
        EXPECT_TRUE(game::PlayerPref::isSkipCamera) << c.when;
        // Nothing of the intro comes back later, and a second skip does nothing.
        level().skipFlyCamera();
        run(3.0);
        EXPECT_FALSE(find("Skip Flight")->activeInHierarchy()) << c.when;
        EXPECT_FALSE(inputHeld()) << c.when;
    }
}

// The objectives' banner: its text, in for 10 s of game time, then out.
TEST_F(Intro, ExtraObjectiveBannerShowsItsTaskThenGoes) {
    load(1);
    game::skipIntro(runtime.world());
    runtime.step(frame);
    auto* banners = find("GP_Manager")->getComponent<game::GP_animation>();
    ASSERT_NE(banners, nullptr);
    engine::SceneObject* panel = find("Extra Task Complete");
    EXPECT_FALSE(panel->activeSelf());
    banners->ExtraTaskCompleteShow("Bomb defused");
    EXPECT_EQ(typed("TxtExtraTaskComple"), "Bomb defused");
    run(9.9);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(log.contains("TargetTaskTextShow4"));
    run(0.2);
    EXPECT_TRUE(log.contains("TargetTaskTextShow4"));
    run(1.0);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace introtest
