// The registry's target choice as a table over plain data, then the component on "NPC Manager"
// with the real player rig: registering and leaving, targets handed over, and move orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "game/enemies/closest_target.h"
#include "npc_fixture.h"

namespace {

using game::TargetChoice;
using Kind = TargetChoice::Kind;

// Used by the table only; the loop turns it into the separate crouched and prone flags of
// PlayerStance, so at most one of them is set.
enum class Stance { Standing, Crouched, Prone };

struct Other {
    float x;  // along the x axis from the seeker at the origin
    int faction;
    bool alive = true;
};

// One row of the table. The defaults describe a standing, unheard player and a seeker that does
// not hunt, so a row spells out only what differs.
struct TargetCase {
    const char* name;
    int myFaction;
    std::optional<float> playerAt;  // none: no player in the scene
    std::vector<Other> others;
    Kind kind;
    // Index into `others` of the expected character; it is compared only when `kind` is Npc.
    std::size_t npc = 0;
    Stance stance = Stance::Standing;
    bool heardPlayer = false;
    bool huntPlayer = false;
    float range = 30;
};

TEST(ClosestTarget, ChoosesByDistanceFactionStanceAndListOrder) {
    // The range is 30 unless a row changes it. Sneaking shrinks it for the player only: crouched
    // 0.4 x 30 = 12, prone 0.75 of that, 9. Hearing him lifts that cut, and hunting takes him at
    // any distance, even for faction 1 and past a nearer character. The tie row has characters at
    // 8 and -8, so only list order can decide.
    const std::vector<TargetCase> cases = {
        {"a nearer character beats the player", 2, 10.f, {{8, 1}}, Kind::Npc, 0},
        {"a nearer player beats the character", 2, 7.f, {{8, 1}}, Kind::Player},
        {"crouching at 15 is outside 0.4 x 30", 2, 15.f, {}, Kind::None, 0, Stance::Crouched},
        {"standing at 15 is noticed", 2, 15.f, {}, Kind::Player},
        {"prone at 8.9 is inside 0.4 x 0.75 x 30", 2, 8.9f, {}, Kind::Player, 0, Stance::Prone},
        {"prone at 9.1 is outside it", 2, 9.1f, {}, Kind::None, 0, Stance::Prone},
        {"a player heard is noticed crouching", 2, 15.f, {}, Kind::Player, 0, Stance::Crouched, true},
        {"outside the range", 2, 30.5f, {{30.5f, 1}}, Kind::None},
        {"a character exactly at the range is outside it", 2, std::nullopt, {{30, 1}}, Kind::None},
        {"faction 1 never takes the player", 1, 2.f, {}, Kind::None},
        {"faction 1 takes a hostile character behind the player", 1, 2.f, {{9, 2}}, Kind::Npc, 0},
        {"a hunter of faction 1 takes the player", 1, 2.f, {{1, 2}}, Kind::Player, 0, Stance::Standing, false, true},
        {"a hunter takes the player out of range", 2, 80.f, {{5, 1}}, Kind::Player, 0, Stance::Crouched, false, true},
        {"a hunter with no player takes a character", 2, std::nullopt, {{5, 1}}, Kind::Npc, 0, Stance::Standing, false, true},
        {"1 fights 3", 1, std::nullopt, {{5, 1}, {6, 3}}, Kind::Npc, 1},
        {"2 fights 3", 2, std::nullopt, {{5, 2}, {6, 3}}, Kind::Npc, 1},
        {"3 fights 1", 3, std::nullopt, {{5, 3}, {6, 1}}, Kind::Npc, 1},
        {"3 fights 2", 3, std::nullopt, {{6, 2}}, Kind::Npc, 0},
        {"3 leaves a faction outside 1 to 3 alone", 3, std::nullopt, {{5, 4}, {6, 0}}, Kind::None},
        {"another faction fights no character", 4, std::nullopt, {{5, 1}, {6, 2}, {7, 3}}, Kind::None},
        {"another faction fights the player", 4, 5.f, {{3, 2}}, Kind::Player},
        {"a dead character is skipped", 2, std::nullopt, {{3, 1, false}, {6, 1}}, Kind::Npc, 1},
        {"on a tie the earlier one stays", 2, std::nullopt, {{8, 3}, {-8, 1}, {12, 1}}, Kind::Npc, 0},
        {"the nearest of several", 2, 20.f, {{12, 1}, {-4, 3}, {9, 1}}, Kind::Npc, 1},
        {"no one", 2, std::nullopt, {}, Kind::None},
    };
    for (const TargetCase& c : cases) {
        const game::TargetSeeker seeker{{0, 0, 0}, c.range, c.myFaction, c.heardPlayer, c.huntPlayer, 0.4f};
        std::optional<game::PlayerStance> player;
        // The player stands on the z axis and the others on the x axis, all measured from a seeker
        // at the origin, so the numbers in a row are plain distances, or their negatives, to
        // compare.
        if (c.playerAt) player = game::PlayerStance{{0, 0, *c.playerAt}, c.stance == Stance::Crouched, c.stance == Stance::Prone};
        std::vector<game::TargetCandidate> candidates;
        for (const Other& o : c.others) candidates.push_back({{o.x, 0, 0}, o.faction, o.alive, false});
        const TargetChoice choice = game::chooseClosestTarget(seeker, player, candidates);
        EXPECT_EQ(choice.kind, c.kind) << c.name;
        if (c.kind == Kind::Npc) {
            EXPECT_EQ(choice.npc, c.npc) << c.name;
        }
    }
}

using npctest::FakeNpc;
using RegistryFixture = npctest::NpcFixture;

// Copies the behaviours in list order and keeps duplicates, so a comparison checks order and
// repeated entries as well as membership.
std::vector<engine::Component*> listed(const game::EnemyRegistry& registry) {
    std::vector<engine::Component*> out;
    for (const game::NpcRef& npc : registry.Npcs) out.push_back(npc.behaviour());
    return out;
}

TEST_F(RegistryFixture, CharactersJoinInOrderAndLeaveWhollyAtDeath) {
    FakeNpc& a = character({1, 0, 0}, 2);
    // character() has already registered it, so this call adds a second entry right behind the
    // first.
    registry->RegisterNPC(&a);  // listed twice in a row: both entries go
    FakeNpc& b = character({2, 0, 0}, 2);
    FakeNpc& c = character({3, 0, 0}, 2);
    registry->RegisterNPC(playerObj->getComponent<game::krelRigidBodyWalker>());  // no character
    EXPECT_EQ(listed(*registry), (std::vector<engine::Component*>{&a, &a, &b, &c}));
    EXPECT_EQ(registry->liveCount(), 3) << "a character listed twice is one";
    // Disabling changes the live count only. The entry stays in the list, and enabling the
    // behaviour brings it back into the count without registering again.
    c.setEnabled(false);
    EXPECT_EQ(registry->liveCount(), 2) << "a disabled behaviour is no live character";
    c.setEnabled(true);

    // One call removes both entries. A removal that stopped at the first match, or skipped the
    // neighbour that moves up after an erase, would leave one behind.
    registry->UnregisterNPC(&a);
    EXPECT_EQ(listed(*registry), (std::vector<engine::Component*>{&b, &c}));
    EXPECT_EQ(registry->liveCount(), 2);
    // By its declared name, as content calls it.
    EXPECT_TRUE(registry->call(game::enemy_calls::UnregisterNPC.operation, engine::Value{static_cast<engine::Component*>(&c)}));
    EXPECT_EQ(listed(*registry), (std::vector<engine::Component*>{&b}));
}

TEST_F(RegistryFixture, HandsTheSeekerThePlayerAtAQuarterOfHisCapsuleUnlessHeSneaks) {
    // From the origin he is about 15.03 away, the root of 1 + 15 x 15: nearer than the character
    // at 20, but beyond the 12 that crouching allows.
    placePlayer({0, 1, 15});
    FakeNpc& seeker = character({0, 0, 0}, 2);
    // Faction 1 is hostile to the seeker's faction 2, whatever the variable is called, so this one
    // is a valid second choice.
    FakeNpc& friendly = character({0, 0, 20}, 1);
    registry->FindClosestTarget(&seeker.object(), seeker, {0, 0, 0}, 30, 2);
    ASSERT_EQ(seeker.targets.size(), 1u);
    EXPECT_EQ(seeker.targets[0].target, &playerObj->transform());
    EXPECT_EQ(seeker.targets[0].TargetAIComponent, nullptr);
    EXPECT_FLOAT_EQ(seeker.targets[0].targetEyeHeight, capsule->height / 4);
    // For the player no last visible position is handed over, unlike for a character, where the
    // target carries the eye position.
    EXPECT_FALSE(seeker.targets[0].setsLastVisible);

    // Crouching he is noticed only within 12, so the character further off is taken.
    walker->crouched = true;
    registry->FindClosestTarget(&seeker.object(), seeker, {0, 0, 0}, 30, 2);
    // The seeker keeps every target it is handed, so the second search adds an entry and the first
    // stays at index 0.
    ASSERT_EQ(seeker.targets.size(), 2u);
    EXPECT_EQ(seeker.targets[1].TargetAIComponent, &friendly);
    // The registry keeps the figures of its last search: 0.4 x 30 = 12 for the crouching player
    // and 20 for the nearest character.
    EXPECT_FLOAT_EQ(registry->playerDistMod, 12.0f);
    EXPECT_FLOAT_EQ(registry->nearestNpcDist, 20.0f);
}

TEST_F(RegistryFixture, SkipsGoneAndDisabledCharactersAndAimsAtTheChosenOnesEyes) {
    FakeNpc& seeker = character({0, 0, 0}, 2);
    // Far outside the range of 30, so only characters compete.
    placePlayer({0, 1, 100});
    // The three characters that must be skipped stand at 2, 3 and 4, all nearer than the chosen
    // one at 5. If the registry failed to skip any of them, that one would win.
    FakeNpc& destroyed = character({2, 0, 0}, 1);
    FakeNpc& hidden = character({3, 0, 0}, 1);
    FakeNpc& disabled = character({4, 0, 0}, 1);
    FakeNpc& chosen = character({5, 0, 0}, 1);
    chosen.npc.eyeHeight = 1.6f;
    // Rolled onto its side, so its up axis lies along x. Eyes taken along the world's up would be
    // 1.6 x 1.41, about 2.26, away from the right point, which the later check relies on.
    chosen.transform().setRotation(engine::Quat::euler({0, 0, 90}));
    world.destroy(destroyed.object());
    hidden.object().setActive(false);
    disabled.setEnabled(false);

    registry->FindClosestTarget(&seeker.object(), seeker, {0, 0, 0}, 30, 2);
    ASSERT_EQ(seeker.targets.size(), 1u);
    const game::NpcTarget& taken = seeker.targets[0];
    EXPECT_EQ(taken.TargetAIComponent, &chosen);
    EXPECT_EQ(taken.target, &chosen.transform());
    EXPECT_FLOAT_EQ(taken.targetEyeHeight, 1.6f);
    ASSERT_TRUE(taken.setsLastVisible);
    const engine::Vec3 eyes = chosen.transform().position() + chosen.transform().up() * 1.6f;
    EXPECT_NEAR((taken.lastVisibleTargetPosition - eyes).magnitude(), 0.0f, 1e-5f);
    EXPECT_GT((eyes - (chosen.transform().position() + engine::Vec3{0, 1.6f, 0})).magnitude(), 1.0f) << "along its own up";
    // Five were registered. Only the destroyed one is dropped; the inactive and the disabled ones
    // are passed over but stay listed, as they may come back.
    EXPECT_EQ(listed(*registry).size(), 4u) << "the destroyed one leaves the list";
}

TEST_F(RegistryFixture, AMoveOrderSendsEveryFollowerAndOneOfThemAnswers) {
    FakeNpc& first = character({1, 0, 0}, 1);
    FakeNpc& second = character({2, 0, 0}, 1);
    FakeNpc& leader = character({3, 0, 0}, 1);
    FakeNpc& enemy = character({4, 0, 0}, 2);
    FakeNpc& staying = character({5, 0, 0}, 1);
    FakeNpc& ordered = character({6, 0, 0}, 1);
    // The leader follows too but also leads, and the enemy is of faction 2, so neither may be
    // sent. `ordered` does not follow, but its earlier order makes it eligible, while `staying`
    // has neither mark.
    for (FakeNpc* f : {&first, &second, &leader, &enemy}) f->npc.followPlayer = true;
    leader.npc.leadPlayer = true;
    ordered.npc.orderedMove = true;
    first.fx2 = npctest::clipNamed("only the second reply");
    second.fx1 = second.fx2 = npctest::clipNamed("second");
    engine::ScriptedRandom high{{~0ull}};  // every draw at its top: the first reply is asked for
    engine::GlobalRandomOverride useHigh{high};

    const engine::Vec3 point{10, 0, 4};
    EXPECT_TRUE(registry->call(game::enemy_calls::MoveFolowingNpcs.operation, engine::Value{point}));

    for (FakeNpc* sent : {&first, &second, &ordered}) {
        ASSERT_EQ(sent->moves.size(), 1u) << sent->object().name();
        EXPECT_EQ(sent->moves[0].first, point);
        EXPECT_TRUE(sent->moves[0].second) << "an ordered run";
        // The order ends following, so a sent character does not turn back to the player.
        EXPECT_FALSE(sent->npc.followPlayer);
    }
    for (FakeNpc* left : {&leader, &enemy, &staying}) EXPECT_TRUE(left->moves.empty()) << left->object().name();
    engine::AudioSource& voice = *first.npcVoice();
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(voice.clip, first.fx2) << "the reply that is there stands in for the missing one";
    EXPECT_FLOAT_EQ(voice.pitch, 1.0f);
    EXPECT_FLOAT_EQ(voice.spatialBlend, 0.0f);
    // It has clips of its own, so its silence shows that one order brings one answer, not that it
    // had nothing to say.
    EXPECT_FALSE(second.npcVoice()->isPlaying());
    EXPECT_FALSE(ordered.npcVoice()->isPlaying());
}

TEST_F(RegistryFixture, NoReplyIsHeardWithSoundSwitchedOff) {
    FakeNpc& follower = character({1, 0, 0}, 1);
    follower.npc.followPlayer = true;
    // Both replies are present, so a missing clip cannot explain the silence.
    follower.fx1 = follower.fx2 = npctest::clipNamed("reply");
    game::PlayerPref::IsSoundOn = false;
    registry->MoveFolowingNpcs({3, 0, 3});
    // The switch mutes the answer only; the move itself is still carried out.
    EXPECT_EQ(follower.moves.size(), 1u);
    EXPECT_FALSE(follower.npcVoice()->isPlaying());
}

}  // namespace
