// The level fade: black over the view when a mission starts, clearing over 2 s; on a restart,
// black again over 2 s and the scene reloaded.
#include <cmath>

#include "engine/render/screen_effects.h"
#include "game/menus/level_load_fade.h"
#include "game/player/krelplayer.h"
#include "loading_fixture.h"
#include "game/missions/intro_skip.h"

namespace menustest {
namespace {

using game::LevelLoadFade;

// One point on the fade curve. With fadeIn the alpha falls from 1 to 0, otherwise it rises from 0
// to 1.
struct AlphaCase {
    float elapsed, length;
    bool fadeIn;
    float alpha;
};

TEST(LevelLoadFadeAlpha, FollowsTheTimeAndIsClearAtOnceForAZeroLength) {
    // Times past the end hold the final alpha. A zero length gives 0 in both directions, even for
    // a fade to black, and must not become 0 / 0.
    const AlphaCase cases[] = {
        {0, 2, true, 1},  {1, 2, true, 0.5f},  {2, 2, true, 0},  {3, 2, true, 0},
        {0, 2, false, 0}, {1, 2, false, 0.5f}, {2, 2, false, 1}, {3, 2, false, 1},
        {0, 0, true, 0},  {0, 0, false, 0},    {1, 0, false, 0},
    };
    for (const AlphaCase& c : cases) {
        const float alpha = LevelLoadFade::alphaAt(c.elapsed, c.length, c.fadeIn);
        EXPECT_FALSE(std::isnan(alpha));
        EXPECT_FLOAT_EQ(alpha, c.alpha) << c.elapsed << " s of " << c.length << (c.fadeIn ? " in" : " out");
    }
}

class MissionFade : public ShippedRun {
protected:
    void SetUp() override {
        game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = 1;
        // Loads directly instead of through loadScene, which also steps a frame and would move the
        // fade off full black before the first check.
        ASSERT_TRUE(runtime.scenes().loadNow(kMissionScene).empty());
        game::skipIntro(runtime.world());
    }
    // The fade's overlay and its alpha; -1 when there is none.
    float overlayAlpha() {
        engine::SceneObject* fade = find("/LevelLoadFade");
        const auto* overlay = fade ? fade->getComponent<engine::ScreenOverlay>() : nullptr;
        // -1 lies outside the alpha range, so a missing overlay cannot pass for a clear one.
        return overlay ? overlay->color.a : -1.0f;
    }
};

TEST_F(MissionFade, TheMissionStartsInBlackAndClearsOverTwoSeconds) {
    engine::SceneObject* fade = find("/LevelLoadFade");
    ASSERT_NE(fade, nullptr) << "the player made no fade";
    EXPECT_EQ(fade->layer(), 14);
    EXPECT_FLOAT_EQ(overlayAlpha(), 1.0f);
    const engine::ScreenOverlay& overlay = *fade->getComponent<engine::ScreenOverlay>();
    // Forcing alpha to 1 on the copy leaves only the colour channels to compare.
    EXPECT_EQ(overlay.color.withAlpha(1), engine::Color::black);
    run(1.0);
    EXPECT_NEAR(overlayAlpha(), 0.5f, 0.01f);
    // Unscaled: a pause does not hold the view in black.
    runtime.world().clock().setTimeScale(0.0f);
    // With the first 60 frames this makes 122, two more than the nominal 2 s, leaving room for
    // rounding and for the object's removal.
    run(1.0 + 2 * frame);
    EXPECT_EQ(find("/LevelLoadFade"), nullptr);
}

TEST_F(MissionFade, ARestartFadesToBlackAndReloadsTheScene) {
    run(2.5);  // the start's fade is over
    ASSERT_EQ(find("/LevelLoadFade"), nullptr);
    // This handle turns false once its component is destroyed, which tells the reloaded scene from
    // the old one.
    const engine::Ref<game::GP_manager> before = runtime.world().findComponent<game::GP_manager>(true);
    runtime.world().findComponent<game::krelplayer>(true)->RestartMap();
    // Exactly 0 means the new fade already exists but is still clear; with no overlay this would
    // be -1.
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.0f);
    run(1.0);
    EXPECT_NEAR(overlayAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE(before);
    run(1.0 + 2 * frame);
    EXPECT_FALSE(before) << "the scene was not reloaded";
    EXPECT_EQ(scene(), "Mission");
    EXPECT_NE(runtime.world().findComponent<game::GP_manager>(true), nullptr);
    // The new fade may already have run for a frame or so, each costing about 0.008 of alpha, so
    // exact black is not required.
    EXPECT_GT(overlayAlpha(), 0.9f) << "the reloaded mission starts in black";
}

}  // namespace
}  // namespace menustest
