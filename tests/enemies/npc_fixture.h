/*
 * Builds a fresh world for each test around the real player template and an EnemyRegistry, and
 * lets the test add FakeNpc characters. SetUp registers component types and sounds, prepares the
 * content, creates the player and the registry, then steps once so that the registry has found the
 * player. A test places the player and characters through the helpers, advances the world by
 * kFrame, and reads back the targets, moves and turns that the code under test ordered. FakeNpc
 * never walks or rotates, so a test that needs an arrival moves the transform itself.
 */
#pragma once
// A world with the game's real player rig, the "NPC Manager" with its registry, and stand-in
// characters: components that answer the registry and the triggers as a character's behaviour
// does, with its construction defaults, and record the orders they are given.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/game_types.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/register_audio.h"
#include "engine/anim/register_anim.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/platform/input_frame.h"
#include "engine/render/register_render.h"
#include "engine/store/settings.h"
#include "engine/store/settings_store.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/register_enemies.h"
#include "game/enemies/registered_npc.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/player_bindings.h"
#include "game/state/player_pref.h"
#include "game/state/sound_table.h"

namespace npctest {

inline constexpr double kFrame = 1.0 / 60.0;

class FakeNpc : public engine::Component, public game::RegisteredNpc {
public:
    // Handed out by value through traits(), so a change made here by a test shows at the next
    // query.
    game::NpcTraits npc;  // the behaviour's fields, at its construction defaults
    bool followOnUse = false;
    bool cancelRotate = false;
    engine::Vec3 startPosition;
    engine::Transform* player = nullptr;
    engine::AudioClipRef fx1, fx2;

    // What it was told.
    std::vector<game::NpcTarget> targets;
    // Goal and run flag of each order, oldest first, so tests can check how many orders came as
    // well as what they said.
    std::vector<std::pair<engine::Vec3, bool>> moves;
    std::vector<engine::Vec3> turns;

    engine::Component& behaviour() override { return *this; }
    engine::Transform& npcTransform() override { return transform(); }
    const engine::Transform* npcPlayerTransform() const override { return player; }
    game::NpcTraits traits() const override { return npc; }
    // Three of the flags live in npc and come back through traits(). followOnUse and cancelRotate
    // are held beside it, so tests read those two directly.
    void setFlag(game::NpcFlag flag, bool value) override {
        switch (flag) {
            case game::NpcFlag::followPlayer: npc.followPlayer = value; break;
            case game::NpcFlag::followOnUse: followOnUse = value; break;
            case game::NpcFlag::leadPlayer: npc.leadPlayer = value; break;
            case game::NpcFlag::followed: npc.followed = value; break;
            case game::NpcFlag::cancelRotate: cancelRotate = value; break;
        }
    }
    void takeTarget(const game::NpcTarget& target) override { targets.push_back(target); }
    // Only notes the order. orderedMove takes the run flag, so an order to walk leaves it false,
    // and cancelRotate stays up until something lowers it through setFlag.
    void GoToPosition(engine::Vec3 position, bool runToPos) override {
        npc.orderedMove = runToPos;
        cancelRotate = true;
        startPosition = position;
        moves.emplace_back(position, runToPos);
    }
    // Keeps the point and drops the other arguments; cancelRotate is left as it is.
    void turnTowards(engine::Vec3 position, float, float, bool) override { turns.push_back(position); }
    engine::AudioSource* npcVoice() override { return object().getComponent<engine::AudioSource>(); }
    engine::AudioClipRef moveReply1() const override { return fx1; }
    engine::AudioClipRef moveReply2() const override { return fx2; }
};

// Each call makes a separate clip, so a test keeps the reference it wants to compare with later.
inline engine::AudioClipRef clipNamed(const char* name) {
    return std::make_shared<engine::AudioClip>(name, 8000, std::vector<float>(800, 0.1f));
}

class NpcFixture : public ::testing::Test {
protected:
    // Types and sound recipes go in before the content that names them. A failed ASSERT here makes
    // gtest skip the test body, so tests use the pointers below without null checks.
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerAudioTypes();
        engine::registerAnimationTypes();
        engine::addSoundRecipes(game::sounds::table());
        game::registerEnemyTypes();
        engine::registerType<FakeNpc>("TestNpc");
        ASSERT_TRUE(prepareContent(library).empty());
        game::PlayerPref::resetToStartValues();
        ASSERT_NE(engine::instantiateTemplate(world, library, "player/fps_player"), nullptr);
        playerObj = world.find("FPS Player");
        ASSERT_NE(playerObj, nullptr);
        walker = playerObj->getComponent<game::krelRigidBodyWalker>();
        capsule = playerObj->getComponent<engine::CapsuleCollider>();
        ASSERT_TRUE(walker && capsule);
        registry = &world.createObject("NPC Manager").addComponent<game::EnemyRegistry>();
        // The player already exists at this point, so one step is enough for the registry to pick
        // him up.
        world.step(kFrame);
        ASSERT_EQ(registry->playerObj.get(), playerObj);
    }

    // The player's body stands still where the test puts him.
    void placePlayer(engine::Vec3 at) {
        // Transform and body each hold a position. Both are set so that neither keeps the old
        // place when the next step runs.
        playerObj->transform().setPosition(at);
        playerObj->getComponent<engine::Rigidbody>()->setPosition(at);
    }

    // A character at `at`, registered as it would register itself at its start.
    FakeNpc& character(engine::Vec3 at, int faction, bool registered = true) {
        engine::SceneObject& o = world.createObject("Npc " + std::to_string(++made_));
        o.transform().setPosition(at);
        // Silent until told otherwise, so a playing voice in a test means that the code under test
        // started it.
        o.addComponent<engine::AudioSource>().playOnAwake = false;
        FakeNpc& npc = o.addComponent<FakeNpc>();
        npc.npc.factionNum = faction;
        npc.player = &playerObj->transform();
        // Comes last, when faction and player are already set, so the registry never meets a
        // half-filled character.
        if (registered) registry->RegisterNPC(&npc);
        return npc;
    }

    engine::ContentLibrary library{ZED_CONTENT_DIR};
    engine::SettingsStore store = engine::SettingsStore::inMemory();
    // Members are built in the order written: the store before its user here, and the world and
    // frame before the physics and input that refer to them. Keep that order when adding members.
    engine::UseSettingsStore useStore{store};
    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::InputFrame frame;
    engine::InputSystem input{world, frame, game::playerInputBindings()};

    engine::SceneObject* playerObj = nullptr;
    game::krelRigidBodyWalker* walker = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    game::EnemyRegistry* registry = nullptr;

private:
    int made_ = 0;
};

}  // namespace npctest
