// The ambush triggers, a chain of move triggers walking a friendly character ahead of the real
// player rig through real trigger volumes, and the waypoint groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/npc_trigger.h"
#include "game/enemies/waypoint_group.h"
#include "game/player/player_calls.h"
#include "npc_fixture.h"

namespace {

using npctest::FakeNpc;

class TriggerFixture : public npctest::NpcFixture {
protected:
    void SetUp() override {
        NpcFixture::SetUp();
        engine::SceneObject& floor = world.createObject("Floor");
        // The centre at -0.5 with a height of 1 puts the top face at y = 0, the height that
        // standPlayer takes as ground.
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<engine::BoxCollider>().size = {200, 1, 200};
        // Thirty metres back, outside the volumes that tests place near z = 0, so nothing fires
        // before the test moves him.
        standPlayer({0, 0, -30});
    }

    // An inactive volume, so its fields are set before its creation hook runs.
    engine::SceneObject& volume(const std::string& name, engine::Vec3 at) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        // Reaches 1.5 m each way: a volume at x = 10 covers 8.5 to 11.5, so links placed 10 m
        // apart never overlap.
        box.size = {3, 3, 3};
        box.isTrigger = true;
        return o;
    }
    engine::SceneObject& thing(const std::string& name) { return world.createObject(name); }
    // The player's origin is taken as the middle of his capsule, so half its height is added to
    // bring the feet to the given point.
    void standPlayer(engine::Vec3 feet) { placePlayer(feet + engine::Vec3{0, capsule->height * 0.5f, 0}); }
    void run(double seconds) {
        // The added 0.5 rounds to the nearest step. 0.5 s is 30 steps, and plain truncation could
        // give 29 if the division fell just short.
        for (int i = 0, n = static_cast<int>(seconds / npctest::kFrame + 0.5); i < n; ++i) world.step(npctest::kFrame);
    }
};

TEST_F(TriggerFixture, AnAmbushWakesOnceWhenThePlayerWalksIn) {
    engine::SceneObject& first = thing("Ambusher 1");
    engine::SceneObject& second = thing("Ambusher 2");
    engine::SceneObject& zone = volume("Ambush", {10, 1, 0});
    zone.addComponent<game::EnemyMoveTrigger>().npcsToTrigger = {&first, &second};
    // Activation runs the trigger's creation hook, which switches off both ambushers although they
    // were created active.
    zone.setActive(true);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());

    // Anything but the player leaves it be.
    engine::SceneObject& barrel = thing("Barrel");
    // The barrel stands inside the zone with a collider and a rigid body of its own, so it is a
    // real contact that the trigger has to turn down.
    barrel.transform().setPosition({10, 0.5f, 0});
    barrel.addComponent<engine::BoxCollider>().size = {0.6f, 1, 0.6f};
    barrel.addComponent<engine::Rigidbody>();
    run(0.5);
    EXPECT_FALSE(first.activeSelf());
    ASSERT_EQ(world.find("Ambush"), &zone);

    standPlayer({10, 0, 0.5f});
    run(0.1);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(world.find("Ambush"), nullptr) << "it fires once and goes";
}

TEST_F(TriggerFixture, AnItemTrapShowsItsCharactersEachTimeTheItemIsUsed) {
    engine::SceneObject& first = thing("Lurker 1");
    engine::SceneObject& second = thing("Lurker 2");
    engine::SceneObject& item = thing("Chest");
    item.setActive(false);
    item.addComponent<game::MonsterItemTrap>().npcsToTrigger = {&first, &second};
    // As with the ambush, the list must be filled before this, because activation is what hides
    // the characters in it.
    item.setActive(true);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());

    EXPECT_TRUE(item.sendMessage(game::player_calls::ActivateObjectMessage));
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    // The trap's list still has an entry for the destroyed character. The second use has to pass
    // over it and still reach the other one.
    world.destroy(first);
    EXPECT_TRUE(item.sendMessage(game::player_calls::ActivateObjectMessage)) << "used again, with one of them gone";
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(world.find("Chest"), &item) << "the item stays";
}

// Three links at x = 10, 20, 30, each sending the character 5 m further on. The second is placed
// inactive, the third active, as a designer may do either.
class MoveChainFixture : public TriggerFixture {
protected:
    void SetUp() override {
        TriggerFixture::SetUp();
        guide = &character({0, 0, 5}, 1);
        // Starts true so that the test can see the starting link clear it.
        guide->followOnUse = true;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& point = thing("Point " + std::to_string(i + 1));
            // Points lie at x = 15, 25 and 35 with z = 5, beside the line of volumes at z = 0. The
            // guide is therefore never inside a link itself.
            point.transform().setPosition({15.0f + 10.0f * static_cast<float>(i), 0, 5});
            points.push_back(&point);
            links.push_back(&volume("Move " + std::to_string(i + 1), {10.0f + 10.0f * static_cast<float>(i), 1, 0}).addComponent<game::MoveTrigger>());
        }
        // A second loop, because a link refers to its successor and all three have to exist first.
        // Only the first link is the start, and only it sends the guide running.
        for (int i = 0; i < 3; ++i) {
            game::MoveTrigger& link = *links[i];
            link.npcToMove.reset(guide);
            link.movePosition = points[i];
            link.runToGoal = i == 0;
            link.isStartingTrigger = i == 0;
            if (i < 2) link.nextMoveTrigger = links[i + 1];
        }
        line = npctest::clipNamed("follow me");
        links[0]->followSnds = {line};
        // Links 1 and 3 are switched on once their fields are full; link 2 stays inactive as
        // volume() left it. This gives the chain both kinds of placement.
        links[0]->object().setActive(true);
        links[2]->object().setActive(true);
    }
    bool active(int link) const { return links[link]->object().activeSelf(); }

    FakeNpc* guide = nullptr;
    std::vector<engine::SceneObject*> points;
    std::vector<game::MoveTrigger*> links;
    engine::AudioClipRef line;
};

TEST_F(MoveChainFixture, LeadsTheCharacterFromPointToPointAheadOfThePlayer) {
    // No step has run since the links were switched on, so these effects come from activation
    // alone.
    EXPECT_TRUE(guide->npc.leadPlayer);
    EXPECT_FALSE(guide->followOnUse) << "the use command no longer moves it";
    EXPECT_TRUE(active(0));
    EXPECT_FALSE(active(1));
    EXPECT_FALSE(active(2)) << "a link placed active switches itself off";

    standPlayer({10, 0, 0});
    run(0.2);
    // Twelve steps with the player inside the volume give one order, not twelve.
    ASSERT_EQ(guide->moves.size(), 1u) << "once, however long the player stays";
    EXPECT_EQ(guide->moves[0].first, points[0]->transform().position());
    EXPECT_TRUE(guide->moves[0].second);
    EXPECT_TRUE(guide->npc.followed);
    EXPECT_TRUE(links[0]->moved);
    EXPECT_TRUE(active(1)) << "the link placed inactive stays on once the chain reaches it";
    EXPECT_FALSE(links[1]->moved);
    engine::AudioSource& voice = *guide->npcVoice();
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(voice.clip, line);
    EXPECT_FLOAT_EQ(voice.volume, 0.7f);
    EXPECT_FLOAT_EQ(voice.spatialBlend, 1.0f);
    // Only a lower bound is held, so the test does not tie the voice to one exact pitch.
    EXPECT_GE(voice.pitch, 0.94f);

    // The player runs ahead into the second link: it waits for the character to arrive.
    standPlayer({20, 0, 0});
    // The guide is still at x = 0, 15 m short of its point, so the second link must hold its order
    // back.
    run(0.2);
    EXPECT_EQ(guide->moves.size(), 1u);
    EXPECT_TRUE(guide->turns.empty());

    // Puts the guide 2.4 m from its point, which has to count as arrival: an exact match is not
    // needed.
    guide->transform().setPosition(points[0]->transform().position() + engine::Vec3{2.4f, 0, 0});
    world.step(npctest::kFrame);
    ASSERT_EQ(guide->turns.size(), 1u);
    // The turn is towards where the player stands now, at x = 20, not where he set off the first
    // link.
    EXPECT_EQ(guide->turns[0], playerObj->transform().position());
    // GoToPosition raised this flag, so arrival must have lowered it again.
    EXPECT_FALSE(guide->cancelRotate);
    EXPECT_FALSE(active(0));
    EXPECT_TRUE(links[0]->rotated);
    EXPECT_FALSE(guide->npc.followed);
    // The player has not moved since he entered the second link, so it must act on a player who is
    // already inside, without a new entry.
    run(0.1);
    // Arrived, it is sent on by the link the player is standing in, walking this time.
    ASSERT_EQ(guide->moves.size(), 2u);
    EXPECT_EQ(guide->moves[1].first, points[1]->transform().position());
    EXPECT_FALSE(guide->moves[1].second);
    EXPECT_TRUE(active(2));
}

TEST_F(MoveChainFixture, WaitsForADisabledCharacterAndSpeaksNotWithSoundOff) {
    // While the guide is disabled the link gives no order and does not open the next one. After he
    // is enabled the waiting player sets it off without walking in again.
    guide->setEnabled(false);
    standPlayer({10, 0, 0});
    run(0.2);
    EXPECT_TRUE(guide->moves.empty());
    EXPECT_FALSE(active(1));

    guide->setEnabled(true);
    // A static flag that outlives the test; the fixture's SetUp calls resetToStartValues before
    // the next one.
    game::PlayerPref::IsSoundOn = false;
    run(0.1);
    EXPECT_EQ(guide->moves.size(), 1u);
    EXPECT_FALSE(guide->npcVoice()->isPlaying());
}

// A move trigger in content names its character by the character's object; any other object is
// refused with the place it was named, and nothing of the chain is built.
TEST_F(TriggerFixture, AMoveTriggerInContentMustNameACharacter) {
    // The argument is a path relative to the "Move" object. The builder comes back uncommitted, so
    // its errors can be read while its objects are still outside the world.
    const auto build = [&](const char* guide) {
        const std::string text = std::string(R"({"name": "Chain", "children": [
            {"name": "Guide", "components": [{"type": "TestNpc"}]},
            {"name": "Lamp"},
            {"name": "Move", "components": [{"type": "MoveTrigger", "npcToMove": ")") + guide + R"(", "isStartingTrigger": true}]}]})";
        engine::ContentErrors errors;
        const auto description = engine::parseJson(text, "chain.json", errors);
        EXPECT_TRUE(description.has_value());
        auto builder = std::make_unique<engine::ObjectBuilder>(world, library);
        if (builder->add(*description, "chain.json", "")) builder->applyFields();
        return builder;
    };
    auto refused = build("../Lamp");
    ASSERT_EQ(refused->errors().size(), 1u);
    // The single error has to give both the reason and the field, so that a designer can find the
    // bad reference.
    EXPECT_NE(refused->errors()[0].text().find("has no character behaviour"), std::string::npos) << refused->errors()[0].text();
    EXPECT_NE(refused->errors()[0].text().find("npcToMove"), std::string::npos) << refused->errors()[0].text();

    auto built = build("../Guide");
    ASSERT_TRUE(built->ok()) << built->errors()[0].text();
    const std::vector<engine::SceneObject*> roots = built->commit();
    ASSERT_EQ(roots.size(), 1u);
    const auto* trigger = roots[0]->findChild("Move")->getComponent<game::MoveTrigger>();
    auto* guide = roots[0]->findChild("Guide")->getComponent<FakeNpc>();
    EXPECT_EQ(trigger->npcToMove.get(), guide);
    // Set without a step: committing the objects is enough for a starting trigger to take over its
    // character.
    EXPECT_TRUE(guide->npc.leadPlayer);
}

TEST(WaypointGroup, TheRouteIsTheDirectChildrenInHierarchyOrderFromCreationOn) {
    // This test does without the fixture, so it registers the types itself.
    game::registerEnemyTypes();
    engine::World world;
    engine::SceneObject& group = world.createObject("Patrol");
    group.setActive(false);
    // Out of alphabetical order on purpose: a sorted route would read ABC. A1, added below A,
    // would show up in the string if grandchildren were taken.
    for (const char* name : {"C", "A", "B"}) world.createObject(name, &group);
    world.createObject("A1", world.find("Patrol/A"));
    auto& route = group.addComponent<game::WaypointGroup>();
    group.setActive(true);

    const auto names = [&] {
        std::string out;
        // A lost point shows as "-", so it fails the comparison instead of being read through a
        // null reference.
        for (const auto& point : route.wayPoints) out += point ? point->name() : "-";
        return out;
    };
    EXPECT_EQ(names(), "CAB") << "before any start hook, as a character placed in the scene reads it";
    world.step(npctest::kFrame);
    EXPECT_EQ(names(), "CAB");
}

}  // namespace
