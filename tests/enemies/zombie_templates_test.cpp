// The characters as a player meets them: each template loaded for real on the test level, with the
// body parts a shot can tell apart, an agent of its own size and pace, clips that move its limbs,
// a rag doll that holds together as it falls, and sounds that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_range_level.h"
#include "app/runtime.h"
#include "tests/support/content_text.h"
#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"
#include "engine/anim/state_machine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/ai.h"
#include "game/enemies/location_damage.h"
#include "game/missions/gp_manager.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"
#include "game/weapons/head_shoot.h"
#include "tests/support/scene_store_file.h"
#include "game/missions/intro_skip.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr double frame = 1.0 / 60.0;
constexpr int missionScene = 2;
constexpr int characterLayer = 13;

constexpr std::array<const char*, 4> templates{"characters/zombie_walker", "characters/zombie_runner",
                                               "characters/zombie_heavy", "characters/friend"};

// Every body part, where it hangs, its collider and the hit area a shot on it counts for.
struct PartShape {
    const char* path;  // under "Model"; clips turn the pivot above each part
    const char* area;
    engine::ColliderShape::Kind shape;
};
constexpr std::array<PartShape, 6> parts{{
    {"Spine/Body", "BodyHit", engine::ColliderShape::Kind::Box},
    {"Spine/Neck/Head", "HeadShot", engine::ColliderShape::Kind::Sphere},
    {"Spine/LeftShoulder/LeftArm", "ArmHit", engine::ColliderShape::Kind::Capsule},
    {"Spine/RightShoulder/RightArm", "ArmHit", engine::ColliderShape::Kind::Capsule},
    {"LeftHip/LeftLeg", "LegHit", engine::ColliderShape::Kind::Capsule},
    {"RightHip/RightLeg", "LegHit", engine::ColliderShape::Kind::Capsule},
}};

// The hit area a collider's object name stands for, as the damage components read it.
std::string areaOf(const std::string& name) {
    if (name == "Head") return "HeadShot";
    if (name == "Body") return "BodyHit";
    if (name.ends_with("Arm")) return "ArmHit";
    if (name.ends_with("Leg")) return "LegHit";
    return "";
}

void collect(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* child : object.children()) collect(*child, out);
}

class ZombieTemplates : public ::testing::Test {
    testsupport::TestRangeLevel testRange;
protected:
    ZombieTemplates() {
        game::PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
        auto& store = runtime.store();
        store.setString(game::keys::GameplayDifficulty, "Easy");
        game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = 1;
        const auto errors = runtime.scenes().loadNow(missionScene);
        EXPECT_TRUE(errors.empty()) << errors.front().text();
        game::skipIntro(runtime.world());
        runtime.step(frame);
    }

    engine::World& world() { return runtime.world(); }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / frame + 0.5); i < n; ++i) runtime.step(frame);
    }

    // A character standing on open floor of the test level, facing +Z.
    SceneObject& place(const char* name, Vec3 at = {5, 0, 20}) {
        SceneObject* character = world().instantiate(name);
        EXPECT_NE(character, nullptr) << name;
        if (!character) return *world().find("GP_Manager");
        auto* agent = character->getComponent<engine::NavAgent>();
        if (agent) agent->warp(at);
        else character->transform().setPosition(at);
        runtime.step(frame);
        return *character;
    }

    testsupport::SceneStoreFile storeFile{"zedline-zombies"};
    Runtime runtime{RuntimeOptions{.contentRoot = ZED_CONTENT_DIR, .storeFile = storeFile.path}};
};

TEST_F(ZombieTemplates, EachIsAHumanoidOfBodyPartsOnTheCharacterLayerWithHitAreas) {
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        SceneObject& character = place(name);
        EXPECT_EQ(character.layer(), characterLayer);
        SceneObject* model = character.findChild("Model");
        ASSERT_NE(model, nullptr);

        for (const PartShape& expected : parts) {
            SCOPED_TRACE(expected.path);
            SceneObject* part = model->findChild(expected.path);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(areaOf(part->name()), expected.area);
            EXPECT_EQ(part->layer(), characterLayer);
            EXPECT_TRUE(part->compareTag("Flesh")) << "impacts on a body bleed";
            const auto colliders = part->getComponents<engine::Collider>();
            ASSERT_EQ(colliders.size(), 1u);
            EXPECT_FALSE(colliders.front()->isTrigger);
            EXPECT_TRUE(colliders.front()->inPhysicsWorld());
            EXPECT_EQ(colliders.front()->shape(Vec3::one).kind, expected.shape);
            const auto* body = part->getComponent<engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isKinematic) << "alive, the animation moves the parts";
            // The part's own damage counts the head shot; a second counter on the head would count it twice.
            EXPECT_EQ(part->getComponent<game::HeadShoot>(), nullptr);
            const auto* located = part->getComponent<game::LocationDamage>();
            ASSERT_NE(located, nullptr);
            EXPECT_EQ(located->ShotArea, expected.area);
            EXPECT_EQ(located->AIComponent.get(), character.getComponent<game::AI>());
        }

        // Nothing else under the character can be hit, and everything on it is on its layer.
        std::vector<SceneObject*> all;
        collect(character, all);
        int colliderCount = 0;
        for (SceneObject* o : all) {
            EXPECT_EQ(o->layer(), characterLayer) << o->name();
            if (o->getComponent<engine::Collider>()) {
                ++colliderCount;
                EXPECT_NE(areaOf(o->name()), "") << o->name();
            }
        }
        EXPECT_EQ(colliderCount, static_cast<int>(parts.size()));
        world().destroy(character);
        runtime.step(frame);
    }
}

// A part names its character's object; the loader takes the object's behaviour wherever it
// stands among its components, and refuses a part whose object has none.
TEST_F(ZombieTemplates, APartsBehaviourIsTheNamedObjectsAIAndAnObjectWithoutOneIsRefused) {
    engine::ContentLibrary library(ZED_CONTENT_DIR);
    const auto load = [&](const std::string& target) {
        const std::string text = R"([
          { "name": "Crate", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
          { "name": "Npc", "active": false, "components": [ { "type": "AudioSource", "playOnAwake": false },
              { "type": "AI" } ],
            "children": [ { "name": "Head", "components": [ { "type": "LocationDamage", "ShotArea": "HeadShot",
              "AIComponent": ")" + target + R"(" } ] } ] }
        ])";
        return testsupport::loadObjectsText(world(), library, text);
    };
    const auto [ok, errors] = load("..");
    ASSERT_TRUE(ok) << errors;
    SceneObject* npc = world().find("Npc");
    ASSERT_NE(npc, nullptr);
    const auto* head = npc->findChild("Head")->getComponent<game::LocationDamage>();
    EXPECT_EQ(head->AIComponent.get(), npc->getComponent<game::AI>()) << "not the object's first component";

    const std::size_t before = world().objectCount();
    const auto [refused, why] = load("/Crate");
    EXPECT_FALSE(refused);
    EXPECT_NE(why.find("AIComponent"), std::string::npos) << why;
    EXPECT_NE(why.find("no component of the referenced type"), std::string::npos) << why;
    EXPECT_EQ(world().objectCount(), before) << "nothing of the refused objects joins the world";
}

// A shot along the line of sight finds the part a player aims at: the colliders sit where the
// parts are drawn.
TEST_F(ZombieTemplates, AShotFromTheFrontHitsThePartAimedAt) {
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        SceneObject& character = place(name);
        const SceneObject& model = *character.findChild("Model");
        auto* physics = world().service<engine::PhysicsWorld>();
        ASSERT_NE(physics, nullptr);
        // Aimed at the middle of what is drawn, from in front and from behind.
        for (const PartShape& expected : parts) {
            const SceneObject& part = *model.findChild(expected.path);
            const auto* drawn = part.getComponent<engine::MeshRenderer>();
            ASSERT_NE(drawn, nullptr) << expected.path;
            Vec3 lo, hi;
            drawn->worldBounds(lo, hi);
            const Vec3 target = (lo + hi) * 0.5f;
            for (const float side : {1.0f, -1.0f}) {
                const auto hit = physics->raycast(target + Vec3{0, 0, 6 * side}, Vec3{0, 0, -side}, 12, 1u << characterLayer);
                ASSERT_TRUE(hit) << expected.path;
                EXPECT_EQ(hit->object, &part) << expected.path << " hit " << hit->object->name();
            }
        }
        world().destroy(character);
        runtime.step(frame);
    }
}

struct Build {
    float height = 0;  // top of the head above the feet
    float width = 0;   // shoulder to shoulder
    float agentRadius = 0, walkSpeed = 0, runSpeed = 0;
    engine::Color shirt, skin;
};

TEST_F(ZombieTemplates, WalkerRunnerAndHeavyDifferInSizeColourAndPace) {
    std::vector<Build> builds;
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        SceneObject& character = place(name);
        const SceneObject& model = *character.findChild("Model");
        Build b;
        const auto* head = model.findChild("Spine/Neck/Head")->getComponent<engine::SphereCollider>();
        b.height = head->bounds().max().y - character.transform().position().y;
        b.width = model.findChild("Spine/RightShoulder/RightArm")->getComponent<engine::Collider>()->bounds().max().x -
                  model.findChild("Spine/LeftShoulder/LeftArm")->getComponent<engine::Collider>()->bounds().min().x;
        const auto& agent = *character.getComponent<engine::NavAgent>();
        EXPECT_TRUE(agent.isOnNavMesh());
        b.agentRadius = agent.radius;
        // The behaviour sets the agent's pace from its walking and running speeds.
        const auto& ai = *character.getComponent<game::AI>();
        b.walkSpeed = ai.walkSpeed;
        b.runSpeed = ai.runSpeed;
        // The agent's height covers the body it carries, and its radius the shoulders.
        EXPECT_NEAR(agent.height, b.height, 0.2f);
        EXPECT_NEAR(2 * agent.radius, b.width, 0.25f);
        b.shirt = model.findChild("Spine/Body")->getComponent<engine::MeshRenderer>()->material.color;
        b.skin = model.findChild("Spine/Neck/Head")->getComponent<engine::MeshRenderer>()->material.color;
        builds.push_back(b);
        world().destroy(character);
        runtime.step(frame);
    }
    const Build& walker = builds[0];
    const Build& runner = builds[1];
    const Build& heavy = builds[2];
    EXPECT_GT(heavy.height, walker.height + 0.2f);
    EXPECT_GT(walker.height, runner.height);
    EXPECT_GT(heavy.width, walker.width * 1.3f);
    EXPECT_LT(runner.width, walker.width);
    EXPECT_GT(runner.runSpeed, 2 * walker.runSpeed);
    EXPECT_GT(walker.runSpeed, heavy.runSpeed);
    EXPECT_GT(runner.walkSpeed, walker.walkSpeed);
    EXPECT_GT(walker.walkSpeed, heavy.walkSpeed);
    EXPECT_GT(heavy.agentRadius, walker.agentRadius);
    EXPECT_GT(walker.agentRadius, runner.agentRadius);
    // Told apart at a glance: every pair differs plainly in shirt or skin.
    const auto apart = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    for (std::size_t i = 0; i < builds.size(); ++i)
        for (std::size_t j = i + 1; j < builds.size(); ++j) {
            EXPECT_GT(apart(builds[i].shirt, builds[j].shirt), 0.3f) << templates[i] << " / " << templates[j];
            EXPECT_GT(apart(builds[i].skin, builds[j].skin), 0.2f) << templates[i] << " / " << templates[j];
        }
}

// The largest turn of any body part away from its rest pose while a state plays for `seconds`.
float largestLimbTurn(engine::StateMachine& machine, const SceneObject& model, const char* state, double seconds) {
    std::vector<std::pair<const SceneObject*, engine::Quat>> rest;
    for (const PartShape& expected : parts) {
        const SceneObject* part = model.findChild(expected.path);
        rest.emplace_back(part, part->transform().rotation());
    }
    EXPECT_TRUE(machine.play(state)) << state;
    float largest = 0;
    for (double t = 0; t < seconds; t += 0.05) {
        machine.advance(0.05f);
        for (const auto& [part, at] : rest)
            largest = std::max(largest, engine::angle(at, part->transform().rotation()));
    }
    return largest;
}

TEST_F(ZombieTemplates, EveryStateTheCharactersPlayMovesTheirLimbs) {
    struct StateCase {
        const char* state;
        float minTurn;  // degrees
    };
    constexpr std::array<StateCase, 7> states{{
        {"Idle", 4}, {"Walk", 15}, {"Run", 15}, {"Attack", 30}, {"hit", 15}, {"death_1", 60}, {"death_2", 60},
    }};
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        SceneObject& character = place(name);
        character.getComponent<engine::NavAgent>()->setEnabled(false);
        SceneObject& model = *character.findChild("Model");
        auto* machine = model.getComponent<engine::StateMachine>();
        ASSERT_NE(machine, nullptr);
        ASSERT_NE(machine->currentDefinition(), nullptr);
        EXPECT_EQ(machine->currentStateName(), "Idle");
        EXPECT_TRUE(machine->hasParameter("Attacking"));
        // Every clip the states play reaches what it moves, and one that moves a part starts it
        // from where this build holds it: a clip made for another size would make the body jump.
        for (const engine::StateDefinition& state : machine->currentDefinition()->layers.front().states) {
            ASSERT_TRUE(state.clip) << state.name;
            for (const engine::ClipBinding& b : state.clip->bindings) {
                const SceneObject* target = model.findChild(b.path);
                ASSERT_NE(target, nullptr) << state.name << ": no \"" << b.path << "\"";
                const Vec3 rest = target->transform().localPosition();
                const float start = b.curve.keys().front().value;
                using P = engine::AnimatedProperty;
                const float expected = b.property == P::PositionX   ? rest.x
                                       : b.property == P::PositionY ? rest.y
                                       : b.property == P::PositionZ ? rest.z
                                                                    : start;
                EXPECT_NEAR(start, expected, 0.01f) << state.name << " " << b.path;
            }
        }
        for (const StateCase& c : states) {
            SCOPED_TRACE(c.state);
            machine->play("Idle");
            machine->advance(0.5f);
            EXPECT_GT(largestLimbTurn(*machine, model, c.state, 1.5), c.minTurn);
        }
        // An attack or a flinch plays once and hands back to standing, so the next can start.
        for (const char* once : {"Attack", "hit"}) {
            machine->play(once);
            for (int i = 0; i < 60; ++i) machine->advance(0.05f);
            EXPECT_EQ(machine->currentStateName(), "Idle") << once;
        }
        // A death ends on the ground and stays there.
        for (const char* death : {"death_1", "death_2"}) {
            machine->play(death);
            for (int i = 0; i < 80; ++i) machine->advance(0.05f);
            EXPECT_EQ(machine->currentStateName(), death);
            EXPECT_LT(model.findChild("Spine/Neck/Head")->transform().position().y - character.transform().position().y, 0.6f)
                << death;
        }
        world().destroy(character);
        runtime.step(frame);
    }
}

// The walker's fast shamble is still a shamble; the runner sprints; the heavy lumbers.
TEST_F(ZombieTemplates, RunIsPlayedAtEachKindsOwnPace) {
    const auto runCycle = [&](const char* name) {
        SceneObject& character = place(name);
        auto* machine = character.findChild("Model")->getComponent<engine::StateMachine>();
        machine->play("Run");
        const auto* leg = character.findChild("Model/LeftHip");
        float swing = 0;
        for (int i = 0; i < 40; ++i) {
            machine->advance(0.05f);
            swing = std::max(swing, std::abs(engine::angle(engine::Quat::identity, leg->transform().localRotation())));
        }
        world().destroy(character);
        runtime.step(frame);
        return swing;
    };
    const float walker = runCycle(templates[0]);
    const float runner = runCycle(templates[1]);
    EXPECT_GT(runner, walker + 15) << "the runner's stride is plainly longer";
}

TEST_F(ZombieTemplates, OnDeathTheRagDollFallsAndHoldsTogether) {
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        SceneObject& character = place(name, {4, 0, 18});
        SceneObject& model = *character.findChild("Model");
        const auto bodies = character.getComponentsInChildren<engine::Rigidbody>(true);
        EXPECT_EQ(bodies.size(), parts.size());
        const auto joints = character.getComponentsInChildren<engine::Joint>(true);
        ASSERT_EQ(joints.size(), parts.size() - 1) << "every part but the body hangs on a joint";
        for (const engine::Joint* j : joints) {
            ASSERT_TRUE(j->connectedBody) << j->object().name();
            EXPECT_EQ(j->connectedBody->object().name(), "Body") << j->object().name();
        }
        run(0.5);  // standing a while, as a character is before it is shot
        const SceneObject& body = *model.findChild("Spine/Body");
        const float standing = body.transform().position().y;

        // What a death does to the parts: the animation and the agent let go, the bodies fall.
        model.getComponent<engine::StateMachine>()->setEnabled(false);
        character.getComponent<engine::NavAgent>()->setEnabled(false);
        engine::setRagdollKinematic(character, false);
        run(3.0);

        for (const engine::Joint* j : joints) EXPECT_TRUE(j->isFormed() && !j->isBroken()) << j->object().name();
        EXPECT_LT(body.transform().position().y, standing - 0.35f) << "fallen";
        for (const PartShape& expected : parts) {
            const SceneObject& part = *model.findChild(expected.path);
            EXPECT_GT(part.transform().position().y, -0.1f) << expected.path << " fell through the floor";
            EXPECT_LT(engine::distance(part.transform().position(), body.transform().position()), 1.3f)
                << expected.path << " came apart from the body";
        }
        // Anchors are in the bodies' unscaled frames.
        const auto anchorAt = [](const SceneObject& o, Vec3 local) {
            return o.transform().position() + o.transform().rotation() * local;
        };
        for (const engine::Joint* j : joints) {
            const Vec3 a = anchorAt(j->object(), j->anchor);
            const Vec3 b = anchorAt(j->connectedBody->object(), j->connectedAnchor);
            EXPECT_LT(engine::distance(a, b), 0.08f) << j->object().name() << " pulled out of its socket";
        }
        world().destroy(character);
        runtime.step(frame);
    }
}

TEST_F(ZombieTemplates, TheirVoiceIsPositionalAndTheirSoundsAreBuiltIn) {
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        SceneObject& character = place(name);
        const auto* voice = character.getComponent<engine::AudioSource>();
        ASSERT_NE(voice, nullptr);
        EXPECT_TRUE(voice->clip) << "the voice clip is one of the built-in sounds";
        EXPECT_FALSE(voice->playOnAwake);
        EXPECT_FLOAT_EQ(voice->spatialBlend, 1.0f);
        world().destroy(character);
        runtime.step(frame);
    }
    // What the characters' behaviour, attacks and deaths play.
    for (const char* sound : {"zombie_groan_1", "zombie_groan_3", "zombie_alert_1", "zombie_alert_2", "zombie_attack_1",
                              "zombie_attack_2", "zombie_hurt_1", "zombie_death_1", "zombie_death_2",
                              "zombie_heavy_groan_1", "zombie_heavy_groan_2", "zombie_heavy_death", "friend_follow_1",
                              "friend_follow_2", "friend_stay_1", "friend_stay_2", "friend_death"}) {
        const engine::AudioClipRef clip = engine::audioClips().find(sound);
        ASSERT_TRUE(clip) << sound;
        EXPECT_GT(clip->length(), 0.2f) << sound;
    }
}

}  // namespace
