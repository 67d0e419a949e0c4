/*
 * Loads the player rig from its template and checks that its objects, references, declared names
 * and sounds are in place. The physical checks stand on the floor that the fixture's SetUp adds,
 * and its reset of the player's stored health comes before any rig is loaded. The load test builds
 * the rig itself and sets the body walking through the input mapping's fields. The sound test goes
 * through spawnPlayer and drives the vitals component directly, reading the audio sources after
 * each hit. Between those two, the names test needs no rig and looks only at the engine's lists of
 * declarations and types.
 */
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/call_name.h"
#include "engine/core/component_type.h"
#include "engine/core/type_registry.h"
#include "game/enemies/enemy_calls.h"
#include "game/menus/menu_calls.h"
#include "game/missions/main_menu_calls.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "game/player/lean_collider_damage.h"
#include "tests/player/motion_fixture.h"

namespace motiontest {
namespace {

class PlayerTemplateTest : public MotionFixture {};

TEST_F(PlayerTemplateTest, TheRigTemplateLoadsWholeAndItsPlayerWalks) {
    // The capture has to exist before the load, since its lines are what a failed load prints.
    engine::LogCapture log;
    ASSERT_NE(engine::instantiateTemplate(world, library, "player/fps_player"), nullptr) << ::testing::PrintToString(log.lines());

    engine::SceneObject* player = world.find("FPS Player");
    engine::SceneObject* mainCam = world.find("Main Camera");
    engine::SceneObject* weaponCam = world.find("Weapon Camera");
    // The null checks also give the parent check below its meaning: without them, a missing parent
    // and a missing "FPS Camera" would compare equal.
    ASSERT_TRUE(player && mainCam && weaponCam && world.find("FPS Camera"));
    EXPECT_EQ(player->layer(), kPlayerLayer);
    EXPECT_TRUE(player->compareTag("Player"));
    EXPECT_EQ(engine::Camera::main(world), mainCam->getComponent<engine::Camera>());
    EXPECT_GT(weaponCam->getComponent<engine::Camera>()->depth, mainCam->getComponent<engine::Camera>()->depth);
    EXPECT_EQ(mainCam->parent(), world.find("FPS Camera"));
    ASSERT_NE(player->getComponent<engine::Rigidbody>(), nullptr);
    ASSERT_NE(player->getComponent<engine::CapsuleCollider>(), nullptr);
    ASSERT_NE(player->getComponent<game::krelplayer>(), nullptr);

    auto* walk = player->getComponent<game::krelRigidBodyWalker>();
    auto* mapping = player->getComponent<game::InputControl>();
    ASSERT_TRUE(walk && mapping);
    EXPECT_EQ(walk->CameraObj.get(), world.find("FPS Camera"));
    EXPECT_EQ(mainCam->getComponent<game::CameraControl>()->playerObj.get(), player);
    // spawnPlayer isn't used here, so the mapping is still enabled and has to be switched off
    // before moveY is set by hand.
    mapping->setEnabled(false);
    run(1.0);
    ASSERT_TRUE(walk->grounded);
    const float startZ = player->transform().position().z;
    mapping->moveY = 1.0f;
    run(1.0);
    // One second at full speed covers walkSpeed metres; the 0.8 leaves room for gathering speed.
    // The bound is two-sided, so walking too fast fails as well.
    EXPECT_NEAR(player->transform().position().z - startZ, walk->walkSpeed, 0.8f);

    // The lean collider forwards hits to the player.
    auto* lean = world.find("LeanCollider")->getComponent<game::LeanColliderDamage>();
    ASSERT_NE(lean, nullptr);
    auto* vitals = player->getComponent<game::krelplayer>();
    // Comparing against the value before the hit avoids assuming the starting health, and a loss
    // of exactly 10 rules out scaling or a hit counted twice.
    const float before = vitals->hitPoints;
    lean->ApplyDamage(10.0f);
    EXPECT_FLOAT_EQ(before - vitals->hitPoints, 10.0f);
}

// The names the player calls out by are declared, so the content check can say which nothing provides.
TEST_F(PlayerTemplateTest, ThePlayerDeclaresTheNamesItCallsOutBy) {
    const auto calls = engine::declaredCalls();
    const auto fields = engine::declaredFields();
    for (const engine::CallName& name : {game::menu_calls::FadeAndLoadLevel, game::weapon_calls::pivot::PlayLandAnim,
                                         game::enemy_calls::CommandNPC,
                                         game::player_calls::FootstepSfx})
        EXPECT_NE(std::find(calls.begin(), calls.end(), name), calls.end()) << name.receiver << "." << name.operation;
    for (const engine::FieldName& name : {game::weapon_calls::weapon::canZoom, game::weapon_calls::sights::zoomMode,
                                          game::player_calls::healthGui, game::main_menu_calls::useMainMenu})
        EXPECT_NE(std::find(fields.begin(), fields.end(), name), fields.end()) << name.receiver << "." << name.field;
    // The player's own operations answer to the names others call them by.
    const engine::ComponentType* type = engine::types().find(game::player_calls::Die.receiver);
    // The type is found through the receiver of Die alone, so the loop below compares only
    // operation names. A name with a different receiver would need its own lookup.
    ASSERT_NE(type, nullptr);
    for (const engine::CallName& name : {game::player_calls::Die, game::player_calls::ApplyDamage,
                                         game::player_calls::LateHealthUpdatefrom_GPM})
        EXPECT_NE(type->operation(name.operation), nullptr) << name.operation;
}

// Hits, pain and death are heard: the rig carries its two sources and the built-in voice clips.
TEST_F(PlayerTemplateTest, HitsPainAndDeathAreHeard) {
    spawnPlayer();
    run(0.5);
    ASSERT_TRUE(vitals->otherfx && vitals->hitmarkfx) << "an effects source and a hit-marker source";
    EXPECT_NE(vitals->otherfx.get(), vitals->hitmarkfx.get());
    EXPECT_FLOAT_EQ(vitals->otherfx->spatialBlend, 0.0f);
    // The clips must be non-null, or the clip comparisons below could pass with null on both
    // sides.
    ASSERT_TRUE(vitals->painLittle && vitals->painBig && vitals->die && vitals->hitMarker);
    // Silence before the first hit is what makes the later isPlaying checks evidence of the hits.
    EXPECT_FALSE(vitals->otherfx->isPlaying()) << "nothing plays on waking";

    vitals->ApplyDamage(10.0f);
    EXPECT_EQ(vitals->otherfx->clip, vitals->painLittle);
    EXPECT_TRUE(vitals->otherfx->isPlaying());
    run(1.0);
    vitals->ApplyDamage(40.0f);
    EXPECT_EQ(vitals->otherfx->clip, vitals->painBig);

    vitals->UpdateHitTime();
    // The marker is checked after a frame has run, while the pain and death clips are checked
    // straight after ApplyDamage.
    run(kFrame);
    EXPECT_TRUE(vitals->hitmarkfx->isPlaying()) << "the hit marker ticks";

    // Far more than the 300 maximum health, so this single hit kills; the death clip must then
    // take the place of the pain clip on the same source.
    vitals->ApplyDamage(1000.0f);
    EXPECT_EQ(vitals->otherfx->clip, vitals->die);
    EXPECT_TRUE(vitals->otherfx->isPlaying());
}

}  // namespace
}  // namespace motiontest
