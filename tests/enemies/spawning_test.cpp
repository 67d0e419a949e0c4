// The spawners, the wave managers and the simple zombies' maker, handing over to the real
// behaviour: the real zombie templates are created in the shipped mission scene, beside the real
// player and the "NPC Manager". The simple zombie has no template of its own yet, so its maker
// works on a small world whose template carries the real simple zombie.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/content_text.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"
#include "engine/core/log.h"
#include "engine/core/template_factory.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/ai.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/enemies/character_damage.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/perception.h"
#include "game/enemies/register_enemies.h"
#include "game/enemies/wave_manager.h"
#include "game/enemies/wave_table.h"
#include "game/enemies/zombie_instantiate.h"
#include "game/enemies/zombie_spawner.h"
#include "game/enemies/zombie_wave_manager.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "tests/weapons/weapons_fixture.h"

namespace {

using game::PlayerPref;
constexpr double kFrame = 1.0 / 60.0;
// The name of a template in the content library, not of an object in the scene.
constexpr const char* kWalker = "characters/zombie_walker";

// Runs in the loaded mission scene, so the spawners that a test adds meet a real floor mesh,
// player and registry.
class Spawning : public weapontest::WeaponScene {
protected:
    void SetUp() override {
        loadAndSettle();
        // TotalEnemy caps creations and the other field counts them. Both are static, so they are
        // set for each test, after the level has settled, and nothing created during loading uses
        // up the allowance of ten.
        PlayerPref::TotalEnemy = 10;
        PlayerPref::Total_Enemy_Instantitale = 0;
        // The spawners are under test, not the player's survival of what they make.
        player->invulnerable = true;
        registry = game::EnemyRegistry::of(world());
        ASSERT_NE(registry, nullptr);
    }

    // A point of the level's floor, `ahead` metres along +x from the player.
    engine::Vec3 floorAhead(float ahead) const {
        // Takes x and z from the player but a height of 0, because his transform need not lie at
        // floor level.
        const engine::Vec3 p = walker->object().transform().position();
        return {p.x + ahead, 0, p.z};
    }

    // The component joins an active object, so it is live from the next step on. Set its fields
    // before stepping.
    template <class S>
    S& spawner(const std::string& name, float ahead = 6) {
        engine::SceneObject& o = world().createObject(name);
        o.transform().setPosition(floorAhead(ahead));
        return o.addComponent<S>();
    }

    // Copies the pointers out, because a death removes its entry from Npcs and a loop over the
    // list itself would break while killing.
    static std::vector<game::AI*> npcsOf(const game::SpawnPoint& s) {
        std::vector<game::AI*> out;
        for (const auto& npc : s.Npcs) out.push_back(npc.get());
        return out;
    }

    // A death as a hit brings it, then the body goes.
    void kill(game::AI* npc) {
        // Goes through the real damage code, so the registry and the spawner hear of the death.
        // isDead is checked before the object is destroyed, so the removal is not taken for a loss
        // without a death.
        game::CharacterDamage* damage = npc->CharacterDamageComponent.get();
        ASSERT_NE(damage, nullptr);
        damage->ApplyDamage(10000, {0, 0, 1}, npc->transform().position(), nullptr, false, false, nullptr, 0);
        ASSERT_TRUE(damage->isDead());
        world().destroy(npc->object());
    }

    void killAll(const game::SpawnPoint& s) {
        for (game::AI* npc : npcsOf(s)) kill(npc);
    }

    // One entry per spawner in each column, every type being the walker.
    static game::ZombieSpawnData wave(std::vector<int> counts, std::vector<int> loads, std::vector<float> delays) {
        game::ZombieSpawnData w;
        // Must come before NpcCounts is moved from, because the number of types is read from the
        // size of counts.
        w.NpcTypes.assign(counts.size(), game::NpcTemplate{kWalker});
        w.NpcCounts = std::move(counts);
        w.NpcLoads = std::move(loads);
        w.NpcDelay = std::move(delays);
        return w;
    }

    game::EnemyRegistry* registry = nullptr;
};

// ---- The wave table arithmetic ----

TEST(WaveTable, PlanTakesEachSpawnersColumnsAndSumsTheCounts) {
    game::WaveColumns w;
    w.NpcCounts = {3, 2, 7};
    w.NpcLoads = {2, 1, 4};
    w.NpcDelay = {5, 1.5f, 9};
    w.NpcTypes = {{"walker"}, {"runner"}, {"heavy"}};
    std::string error;
    // Two spawners against three entries per column: the counts add up to 3 + 2 = 5, and the 7 in
    // the third entry stays out.
    const auto plan = game::planWave(w, 2, error);  // entries past the spawners are not read
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->npcsToSpawn, 5);
    ASSERT_EQ(plan->spawners.size(), 2u);
    EXPECT_EQ(plan->spawners[1].NPCPrefab.name, "runner");
    EXPECT_EQ(plan->spawners[1].NpcsToSpawn, 2);
    EXPECT_EQ(plan->spawners[1].maxActiveNpcs, 1);
    EXPECT_FLOAT_EQ(plan->spawners[1].spawnDelay, 1.5f);
}

TEST(WaveTable, AShortColumnStopsThePlanAndSaysWhich) {
    struct Case {
        const char* column;
        void (*shorten)(game::WaveColumns&);
    };
    // A row leaves one column with fewer entries than the two spawners need, either one entry or
    // none.
    const Case cases[] = {
        {"NpcTypes", [](game::WaveColumns& w) { w.NpcTypes.pop_back(); }},
        {"NpcCounts", [](game::WaveColumns& w) { w.NpcCounts.pop_back(); }},
        {"NpcLoads", [](game::WaveColumns& w) { w.NpcLoads.clear(); }},
        {"NpcDelay", [](game::WaveColumns& w) { w.NpcDelay.pop_back(); }},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case with two entries in every column, so only the shortened one can
        // stop the plan.
        game::WaveColumns w{{1, 1}, {1, 1}, {1, 1}, {{"walker"}, {"walker"}}};
        c.shorten(w);
        std::string error;
        EXPECT_FALSE(game::planWave(w, 2, error)) << c.column;
        EXPECT_NE(error.find(c.column), std::string::npos) << error;
    }
}

TEST(WaveTable, WaveNumbersCycleFromTheFirstAfterTheLast) {
    struct Case {
        int number, count, next;
        bool wrapped;
    };
    // Numbers start at 1, with 0 standing before the first wave. 2 of 3 gives 3, while 3 of 3
    // gives 1 and reports the wrap. An empty table also gives 1 with a wrap, and 5 of 3, already
    // past the end, comes back unchanged.
    for (const Case c : {Case{0, 3, 1, false}, Case{1, 3, 2, false}, Case{2, 3, 3, false}, Case{3, 3, 1, true},
                         Case{1, 1, 1, true}, Case{0, 0, 1, true}, Case{5, 3, 5, false}}) {
        // Cleared for each case, so a wrap reported for an earlier one cannot stand in for this
        // one.
        bool wrapped = false;
        EXPECT_EQ(game::nextWaveNumber(c.number, c.count, wrapped), c.next) << c.number << " of " << c.count;
        EXPECT_EQ(wrapped, c.wrapped) << c.number << " of " << c.count;
    }
}

TEST(WaveTable, TheMissionAllowsAsManyCreationsAsItsEnemyCount) {
    // The mission completes at TotalEnemy kills, so the tenth of ten must be created.
    struct Case {
        int created, total;
        bool allowed;
    };
    // Created must be strictly below the total. With 9 made of 10 one more may come; with 10 made
    // none may, and a total of 0 allows none at all.
    for (const Case c : {Case{0, 10, true}, Case{8, 10, true}, Case{9, 10, true}, Case{10, 10, false}, Case{0, 0, false}})
        EXPECT_EQ(game::missionAllowsCreation(c.created, c.total), c.allowed) << c.created << " of " << c.total;
}

TEST(WaveTable, SpawnGateHoldsForPauseLoadLimitAndDelay) {
    // The base gate has one live character of a load of two, and one creation of five. The last
    // creation was at 10.0 with a delay of 5, so it opens after 15.
    const game::SpawnGate open{false, 1, 2, false, 1, 5, 10.0, 5.0f};
    struct Case {
        const char* what;
        game::SpawnGate gate;
        double now;
        bool due;
    };
    // Copies the open gate and changes the copy, so rows do not affect one another.
    auto with = [&open](auto change) {
        game::SpawnGate g = open;
        change(g);
        return g;
    };
    // 15.0 is still too early, as the delay must have fully passed. The rows at 99 are far beyond
    // it, so only the changed field decides them. A default gate is due at time 0, which makes a
    // spawner's first creation immediate.
    const Case cases[] = {
        {"open, delay passed", open, 15.01, true},
        {"delay not yet passed", open, 15.0, false},
        {"paused", with([](auto& g) { g.paused = true; }), 99, false},
        {"at its load", with([](auto& g) { g.liveNpcs = 2; }), 99, false},
        {"limited and done", with([](auto& g) { g.spawnedNpcAmt = 5; }), 99, false},
        {"unlimited past the count", with([](auto& g) { g.spawnedNpcAmt = 5, g.unlimitedSpawning = true; }), 99, true},
        {"first creation at once", game::SpawnGate{}, 0.0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(game::spawnIsDue(c.gate, c.now), c.due) << c.what;
}

// ---- Spawn points ----

TEST_F(Spawning, SpawnersStopAtTheMissionsEnemyCountAndSayNothingMore) {
    auto& a = spawner<game::ZombieSpawner>("A");
    auto& b = spawner<game::EnemySpawner>("B");
    // With no delay and a load of 100, the mission's cap of ten is the only limit left for either
    // spawner.
    for (game::SpawnPoint* s : {static_cast<game::SpawnPoint*>(&a), static_cast<game::SpawnPoint*>(&b)}) {
        s->NPCPrefab = {kWalker};
        s->spawnDelay = 0;
        s->maxActiveNpcs = 100;
    }
    run(2.0);
    EXPECT_EQ(PlayerPref::Total_Enemy_Instantitale, 10);
    EXPECT_EQ(a.Npcs.size() + b.Npcs.size(), 10u);
    std::size_t said = 0;
    // The count is held against A's creations alone, so B, the other kind of spawner, must not
    // write this line.
    for (const std::string& line : log.lines()) said += line.starts_with("Spawning enemy characters/zombie_walker ") ? 1 : 0;
    EXPECT_EQ(said, a.Npcs.size()) << "said once per creation, never at the cap";
    // The first creation reports 0 made so far against the total of 10.
    EXPECT_TRUE(log.contains("Spawning enemy characters/zombie_walker 0 10"));
    EXPECT_EQ(registry->tally().spawned, 10);
    EXPECT_EQ(registry->liveCount(), 10);

    // Read before the kills, because killAll empties the list.
    const int killedAtA = static_cast<int>(a.Npcs.size());
    killAll(a);  // kills free the spawner, not the mission
    EXPECT_EQ(registry->liveCount(), 10 - killedAtA);
    EXPECT_EQ(registry->tally().killed, killedAtA);
    // A now has room and no delay, yet nothing comes: the cap counts creations, not living
    // characters.
    run(1.0);
    EXPECT_EQ(PlayerPref::Total_Enemy_Instantitale, 10);
    EXPECT_EQ(registry->tally().spawned, 10);
    EXPECT_TRUE(a.Npcs.empty());
}

TEST_F(Spawning, ASpawnerKeepsItsDelayAndLoadAndADeathMakesRoom) {
    auto& s = spawner<game::EnemySpawner>("S");
    s.NPCPrefab = {kWalker};
    s.maxActiveNpcs = 2;
    s.spawnDelay = 5;
    step();
    EXPECT_EQ(s.spawnedNpcAmt, 1) << "the first creation is immediate";
    // 4.9 s and then 0.2 s more fall on either side of the 5 s delay.
    run(4.9);
    EXPECT_EQ(s.spawnedNpcAmt, 1);
    run(0.2);
    EXPECT_EQ(s.spawnedNpcAmt, 2);
    // Several delays pass here with the load full. By the time of the kill the delay is long over,
    // so a single step is enough for the third creation.
    run(20.0);
    EXPECT_EQ(s.spawnedNpcAmt, 2) << "none while two live";
    kill(npcsOf(s).front());
    step();
    EXPECT_EQ(s.spawnedNpcAmt, 3);
    EXPECT_EQ(s.Npcs.size(), 2u);

    // Three have already been made, so the new limit is reached at once. The ten seconds with an
    // empty load must add nothing.
    s.unlimitedSpawning = false;
    s.NpcsToSpawn = 3;
    killAll(s);
    run(10.0);
    EXPECT_EQ(s.spawnedNpcAmt, 3) << "limited spawning stops at NpcsToSpawn";
}

TEST_F(Spawning, ACreatedCharacterIsConfiguredBeforeItWakesAndSentRunningToThePlayer) {
    auto& s = spawner<game::ZombieSpawner>("S", 8);
    // A bare object is enough, as only the reference handed on to the character is compared.
    engine::SceneObject& group = world().createObject("Route");
    s.NPCPrefab = {kWalker};
    s.huntPlayer = true;
    s.waypointGroup = &group;
    s.firstWaypoint = 3;
    int spawnedEvents = 0;
    s.OnEnemySpawned.addListener([&](const engine::Value&) { ++spawnedEvents; });
    // Read before the step, because the order to run is given during it and aims at where the
    // player stood then.
    const engine::Vec3 playerAt = walker->object().transform().position();
    step();
    ASSERT_EQ(s.Npcs.size(), 1u);
    const game::AI& ai = *npcsOf(s).front();
    EXPECT_EQ(ai.NPCSpawnerComponent.get(), &s);
    EXPECT_TRUE(ai.object().activeInHierarchy());
    EXPECT_TRUE(ai.huntPlayer);
    EXPECT_TRUE(ai.spawned);
    EXPECT_EQ(ai.waypointGroup.get(), &group);
    EXPECT_EQ(ai.firstWaypoint, 3);
    EXPECT_FALSE(ai.walkOnPatrol);
    EXPECT_FALSE(ai.standWatch);
    // At the spawner's point, on the mesh.
    const auto* agent = ai.object().getComponent<engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    // The small tolerance leaves room for fitting the character to the mesh and for its first
    // step.
    EXPECT_LT(engine::distance(ai.transform().position(), s.transform().position()), 0.2f);
    EXPECT_FALSE(log.contains("NPC can't find Navmesh"));
    // Its spawn took the hunter's mode, then the order to run to the player.
    EXPECT_EQ(ai.factionNum, game::perception::kHunterFaction);
    EXPECT_EQ(ai.target.get(), &walker->object());
    EXPECT_TRUE(ai.orderedMove);
    EXPECT_LT(engine::distance(ai.startPosition, playerAt), 0.05f);
    EXPECT_EQ(s.NPCInstance.get(), &ai.object());
    EXPECT_EQ(spawnedEvents, 1);
}

// Its enable hooks see a spawned character, so it spawns once, at its spawner's word: off the
// mesh, it says so once.
TEST_F(Spawning, ACharacterSpawnedOffTheMeshSpawnsOnceAndSaysSoOnce) {
    const std::string offMesh =
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
        "navmesh.";
    const auto before = log.count(offMesh);  // the level's own stranded walker may have said it at load
    auto& s = spawner<game::ZombieSpawner>("S");
    // 500 m to the side of the player, where the level has no mesh to stand on.
    s.transform().setPosition(floorAhead(0) + engine::Vec3{0, 0, 500});
    s.NPCPrefab = {kWalker};
    step();
    ASSERT_EQ(s.Npcs.size(), 1u);
    // Makes sure that the case is real before the message is counted.
    EXPECT_FALSE(s.Npcs.front()->object().getComponent<engine::NavAgent>()->isOnNavMesh());
    EXPECT_EQ(log.count(offMesh) - before, 1u);
}

TEST_F(Spawning, UnregisteringRemovesOneEntryOnceAndACharacterRemovedWithoutDyingIsLostToo) {
    auto& s = spawner<game::ZombieSpawner>("S");
    s.NPCPrefab = {kWalker};
    s.maxActiveNpcs = 2;
    s.spawnDelay = 0;
    int lost = 0;
    // Fires for any character lost to the spawner, whether it was reported or simply removed from
    // the level.
    s.OnEnemyKilled.addListener([&](const engine::Value&) { ++lost; });
    // Six steps without a delay are enough to fill the load of two.
    run(0.1);
    ASSERT_EQ(s.Npcs.size(), 2u);
    game::AI* first = npcsOf(s).front();
    // Called directly on a living character: its entry goes although its object stays in the
    // world.
    s.UnregisterSpawnedNPC(first);
    s.UnregisterSpawnedNPC(first);  // a second report of the same death counts nothing
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(s.Npcs.size(), 1u);

    // Without the pause the spawner would refill the free place during the step, and the list
    // would not be empty.
    s.PauseSpawning = true;
    world().destroy(npcsOf(s).back()->object());  // taken from the level without a death
    step();
    EXPECT_EQ(lost, 2);
    EXPECT_TRUE(s.Npcs.empty()) << "a removed character no longer holds the spawner's load";
}

TEST_F(Spawning, TheZombieSpawnersPauseFlagLogsWhenSet) {
    auto& s = spawner<game::ZombieSpawner>("S");
    // Goes through the setter, because the log line belongs to it; other tests write the field
    // directly.
    s.setPauseSpawning(true);
    s.setPauseSpawning(false);
    EXPECT_TRUE(log.contains("Setting pause True"));
    EXPECT_TRUE(log.contains("Setting pause False"));
}

// ---- The zombie mode's waves ----

class ZombieWaves : public Spawning {
protected:
    // Two spawners but a single count, with the other columns left whole.
    static game::ZombieSpawnData shortCounts() {
        game::ZombieSpawnData w = wave({3, 2}, {3, 2}, {0.5f, 0.5f});
        w.NpcCounts.pop_back();
        return w;
    }

    void SetUp() override {
        Spawning::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the code
        // below would go on with a scene that is not ready.
        if (HasFatalFailure()) return;
        // Raised above what the wave tests create, so that the mission's cap does not cut a wave
        // short.
        PlayerPref::TotalEnemy = 100;
        a = &spawner<game::ZombieSpawner>("SpawnA", 6);
        b = &spawner<game::ZombieSpawner>("SpawnB", 9);
        engine::SceneObject& o = world().createObject("Waves");
        o.setActive(false);  // switched on at the end of the intro
        manager = &o.addComponent<game::ZombieWaveManager>();
        manager->NpcSpawners = {a, b};
        manager->warmupTime = 5;
        // High enough that the waves go on until a test lowers it.
        manager->TotalEnemies = 1000;
        manager->waveEndFx = std::make_shared<engine::AudioClip>("wave_end", 8000, std::vector<float>(800, 0.0f));
        // The waves hold 5, 2 and 2 characters. In the third, SpawnB has a count and a load of 0,
        // so SpawnA makes both.
        manager->waves = {wave({3, 2}, {3, 2}, {0.5f, 0.5f}), wave({1, 1}, {1, 1}, {0.5f, 0.5f}),
                          wave({2, 0}, {2, 0}, {0.5f, 0.5f})};
        manager->onWavesEnd.addListener([this](const engine::Value&) { ++wavesEnded; });
    }

    // The tests set the manager's fields before calling this, since its start sequence begins with
    // the activation.
    void start() { manager->object().setActive(true); }
    // True only when both spawners are free to create.
    bool released() const { return !a->PauseSpawning && !b->PauseSpawning; }
    int alive() const { return static_cast<int>(a->Npcs.size() + b->Npcs.size()); }
    void killEverything() {
        killAll(*a);
        killAll(*b);
    }

    game::ZombieSpawner* a = nullptr;
    game::ZombieSpawner* b = nullptr;
    game::ZombieWaveManager* manager = nullptr;
    int wavesEnded = 0;
};

TEST_F(ZombieWaves, StartPausesTheSpawnersAndTheFirstWaveComesAfterASecondAndTheWarmUp) {
    start();
    step();
    EXPECT_TRUE(log.contains("Start Waves  2"));
    EXPECT_TRUE(log.contains("spawner SpawnA  False"));
    EXPECT_TRUE(log.contains("Start pausedWaves SpawnB"));
    EXPECT_TRUE(a->PauseSpawning && b->PauseSpawning);
    // A wave is prepared one second after the start; until then the wave number is still 0.
    run(1.0);
    EXPECT_EQ(manager->waveNumber, 1);
    EXPECT_EQ(manager->npcsToSpawn, 5);
    EXPECT_FALSE(player->bulletTimeActive) << "the first wave has no end-of-wave moment";
    // One step, 1.0 s and 4.8 s come to about 5.8 s, just short of 1 + 5 = 6. The next 0.4 s
    // carries it past.
    run(4.8);  // the first countdown runs at once: released about 6 s from start
    EXPECT_FALSE(released());
    EXPECT_EQ(alive(), 0);
    // Released with no start sound set: the wave comes all the same.
    run(0.4);
    EXPECT_GT(alive(), 0);
}

TEST_F(ZombieWaves, AWavesCountPausesItsSpawnersAndItsLastDeathStartsTheNextAfterAPause) {
    start();
    run(8.0);  // released at about 6 s; loads 3 and 2 let all five out at 0.5 s intervals
    EXPECT_EQ(manager->spawnedNpcs, 5);
    EXPECT_EQ(alive(), 5);
    EXPECT_TRUE(a->PauseSpawning && b->PauseSpawning) << "paused after the fifth creation";
    EXPECT_EQ(a->Npcs.size(), 3u);

    // Both lists are copied together before the first kill, since each death changes them.
    std::vector<game::AI*> victims = npcsOf(*a);
    for (game::AI* npc : npcsOf(*b)) victims.push_back(npc);
    // Stops one short of the end: four deaths of five must leave wave 1 running, and the fifth
    // moves on to wave 2 within the same call.
    for (std::size_t i = 0; i + 1 < victims.size(); ++i) kill(victims[i]);
    EXPECT_EQ(manager->waveNumber, 1);
    kill(victims.back());
    EXPECT_EQ(manager->waveNumber, 2);
    EXPECT_EQ(manager->npcsToSpawn, 2);
    EXPECT_TRUE(player->bulletTimeActive) << "a later wave opens with bullet time";
    // The load comes from the second wave's table, so the spawners are already set up during the
    // pause.
    EXPECT_EQ(a->maxActiveNpcs, 1);

    // The pause and the countdown make 8 s. 7.9 s is too early and 8.1 s is past it.
    run(7.9);  // 3 s of pause, then the 5 s countdown
    EXPECT_EQ(alive(), 0);
    run(0.2);
    EXPECT_EQ(alive(), 2);
}

TEST_F(ZombieWaves, WavesRunInOrderAndWrapUntilTheTotalKillsEndThem) {
    manager->TotalEnemies = 5 + 2 + 2 + 3;  // ends three kills into the second round of wave 1
    start();
    // Passes the first second, so the loop below records wave 1 and not 0.
    run(1.1);
    std::vector<int> numbers, created;
    // The bound of five only keeps a failure from looping on; the fourth round is expected to end
    // the waves.
    for (int round = 0; round < 5 && wavesEnded == 0; ++round) {
        numbers.push_back(manager->waveNumber);
        // Long enough for the pause, the countdown and every creation of a wave, so alive()
        // afterwards is the whole wave.
        run(20.0);
        created.push_back(alive());
        // Creating the last allowed character must not end the waves; only its death may.
        EXPECT_EQ(wavesEnded, 0);
        killEverything();
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 1}));
    // After 5 + 2 + 2 = 9, the total of 12 leaves 3 of wave 1's five to be made.
    EXPECT_EQ(created, (std::vector<int>{5, 2, 2, 3})) << "the last round stops at the total";
    EXPECT_EQ(manager->totalKilledNpcs, 12);
    EXPECT_EQ(wavesEnded, 1);
}

TEST_F(ZombieWaves, AMissionTotalBelowTheWaveHoldsTheSpawners) {
    // The first wave holds five, so the fifth must never come however long the test waits.
    manager->TotalEnemies = 4;
    start();
    run(15.0);
    EXPECT_EQ(manager->totalSpawnedNpcs, 4);
    EXPECT_EQ(alive(), 4);
}

TEST_F(ZombieWaves, WithoutAutoStartAWaveWaitsForItsCall) {
    // The manager is active but prepares nothing by itself: five seconds pass and the wave number
    // stays 0.
    manager->autoStart = false;
    start();
    run(5.0);
    EXPECT_EQ(manager->waveNumber, 0);
    manager->StartInSecs(2);
    run(1.9);
    EXPECT_EQ(manager->waveNumber, 0);
    run(0.2);
    EXPECT_EQ(manager->waveNumber, 1);
}

TEST_F(ZombieWaves, ASecondStartReplacesTheRunningSequence) {
    start();
    run(1.1);  // the first wave is counting down
    ASSERT_EQ(manager->waveNumber, 1);
    // Called during the first countdown. It moves to wave 2 at once and has to stop the sequence
    // already running, or two would count down together.
    manager->DoActivateTrigger();
    EXPECT_TRUE(log.contains("Wave manager Waves  DoActivateTrigger"));
    EXPECT_EQ(manager->waveNumber, 2);
    run(4.0);
    // Wave 2 waits 3 s, then counts: one sequence counts one second per second.
    EXPECT_NEAR(manager->countDown, 4.0f, 0.05f);
    // 7.9 s after the call, still inside wave 2's own 3 + 5 s. Anything alive here would have come
    // from the first wave.
    run(3.9);  // the replaced first wave would have come at 6 s
    EXPECT_EQ(alive(), 0);
    run(0.2);
    EXPECT_EQ(alive(), 2);
}

TEST_F(ZombieWaves, AMalformedTableStopsThePreparationWithAnError) {
    struct Case {
        const char* what;
        std::vector<game::ZombieSpawnData> waves;
    };
    const Case cases[] = {
        {"empty table", {}},
        {"short counts", {shortCounts()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One manager serves both cases, so the static creation count and the wave number are put
        // back before each.
        PlayerPref::Total_Enemy_Instantitale = 0;
        manager->waves = c.waves;
        manager->waveNumber = 0;
        // Leaves StartNewWave below as the only thing that prepares a wave.
        manager->autoStart = false;
        start();
        // Cleared after the start, so an error found below comes from StartNewWave.
        log.clear();
        manager->StartNewWave();
        // Longer than the pause and the countdown together, so a wave that had wrongly been
        // prepared would have come by now.
        run(10.0);
        EXPECT_EQ(alive(), 0);
        EXPECT_TRUE(a->PauseSpawning && b->PauseSpawning);
        bool reported = false;
        // The error has to begin with the manager's own name, which tells a designer which object
        // holds the bad table.
        for (const engine::LogEntry& e : log.entries())
            reported = reported || (e.level == engine::LogLevel::Error && e.text.find("Wave manager Waves") == 0);
        EXPECT_TRUE(reported);
    }
}

// A level's wave objects as content writes them: the table, the links both ways, the events.
constexpr std::string_view kWaveObjects = R"([
  { "name": "Waves", "active": false, "components": [ { "type": "ZombieWaveManager", "warmupTime": 4,
      "TotalEnemies": 10, "NpcSpawners": ["/SpawnA", "/SpawnB"],
      "waves": [ { "NpcCounts": [3, 2], "NpcLoads": [2, 2], "NpcDelay": [4, 6], "NpcTypes": ["characters/zombie_walker", "characters/zombie_runner"] } ] } ] },
  { "name": "SpawnA", "components": [ { "type": "ZombieSpawner", "WaveManager": "/Waves", "huntPlayer": true } ] },
  { "name": "SpawnB", "components": [ { "type": "ZombieSpawner", "WaveManager": "/Waves", "firstWaypoint": 2 } ] }
])";

TEST_F(Spawning, ALevelsWaveObjectsLoadFromContentAndABadTableIsRefusedWholly) {
    engine::ContentLibrary library(ZED_CONTENT_DIR);
    // Returns whether the load succeeded together with the error text.
    const auto load = [&](std::string text) {
        return testsupport::loadObjectsText(world(), library, text);
    };
    const auto [ok, errors] = load(std::string(kWaveObjects));
    ASSERT_TRUE(ok) << errors;
    const auto* loaded = world().find("Waves")->getComponent<game::ZombieWaveManager>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->waves.size(), 1u);
    EXPECT_EQ(loaded->waves[0].NpcDelay, (std::vector<float>{4, 6}));
    EXPECT_EQ(loaded->waves[0].NpcTypes[1].name, "characters/zombie_runner");
    ASSERT_EQ(loaded->NpcSpawners.size(), 2u);
    // The manager names the spawners and they name it, although "Waves" stands before them in the
    // text. References must therefore resolve once all the objects are known, not while each is
    // read.
    EXPECT_EQ(loaded->NpcSpawners[1]->WaveManager.get(), loaded);
    EXPECT_EQ(loaded->NpcSpawners[1]->firstWaypoint, 2);

    // Counted with the good objects already in place, so any object left behind by the bad load
    // would show.
    const std::size_t before = world().objectCount();
    std::string bad(kWaveObjects);
    // Must match the text of kWaveObjects letter for letter. If it were not found, replace would
    // throw instead of making the bad table.
    const std::string loads = "\"NpcLoads\": [2, 2]";
    bad.replace(bad.find(loads), loads.size(), "\"NpcLoads\": [2, \"x\"]");
    const auto [refused, why] = load(bad);
    EXPECT_FALSE(refused);
    EXPECT_NE(why.find("NpcLoads"), std::string::npos) << why;
    EXPECT_EQ(world().objectCount(), before) << "nothing of a broken table joins the world";
}

// ---- The endless waves ----

TEST_F(Spawning, EndlessWavesCycleOnKillsAndOutliveTheSpawnerThatReportedThem) {
    PlayerPref::TotalEnemy = 100;
    auto& a = spawner<game::EnemySpawner>("A");
    auto& b = spawner<game::EnemySpawner>("B");
    engine::SceneObject& o = world().createObject("Waves");
    // Held inactive until spawners and waves are linked, because the manager prepares its first
    // wave when it starts.
    o.setActive(false);
    auto& manager = o.addComponent<game::WaveManager>();
    a.WaveManager = &manager;
    b.WaveManager = &manager;
    manager.NpcSpawners = {&a, &b};
    manager.warmupTime = 1;
    // A single wave with two characters for A and one for B, so its end leads straight back to
    // itself.
    manager.waves = {wave({2, 1}, {2, 1}, {0.2f, 0.2f})};
    o.setActive(true);
    step();
    EXPECT_EQ(manager.waveNumber, 1);
    EXPECT_EQ(manager.NpcsToSpawn, 3);
    EXPECT_TRUE(log.contains("wave no  t ty[e    =  1   2"));
    run(3.0);
    ASSERT_EQ(a.Npcs.size(), 2u);
    ASSERT_EQ(b.Npcs.size(), 1u);

    // B's one and the first of A's make two kills of three, not yet enough to end the wave.
    killAll(b);
    kill(npcsOf(a).front());
    EXPECT_EQ(manager.killedNpcs, 2);
    kill(npcsOf(a).front());  // the third of three: the single wave comes round again
    // The count is cleared as the next round is prepared, so it reads 0 and not 3.
    EXPECT_EQ(manager.killedNpcs, 0);
    EXPECT_TRUE(a.pauseSpawning && b.pauseSpawning);
    // A has just reported the last death. The pause and countdown must not depend on it, and the
    // manager has to pass over its dead entry.
    world().destroy(a.object());
    // 3 + 1 = 4 s bring the release, and the rest leaves B time for its one character.
    run(4.5);  // a 3 s pause and the 1 s countdown, run by the manager
    EXPECT_FALSE(b.pauseSpawning);
    EXPECT_EQ(b.Npcs.size(), 1u);
}

// ---- Simple zombies at points ----

// The simple zombie's template: the real controller on a bare object.
class ShamblerTemplate : public engine::TemplateFactory {
public:
    // The component and the active state are set while the object is still detached. adopt then
    // takes ownership and returns the roots, the first being the zombie. An unknown name gives
    // null.
    engine::SceneObject* instantiate(engine::World& world, std::string_view name, engine::SceneObject* parent,
                                     bool active) override {
        if (name != "shambler") return nullptr;
        std::unique_ptr<engine::SceneObject> zombie = world.createDetached(std::string(name));
        zombie->addComponent<game::AI_For_Zombie>();
        zombie->setActive(active);
        std::vector<std::unique_ptr<engine::SceneObject>> tree;
        tree.push_back(std::move(zombie));
        return world.adopt(std::move(tree), parent).front();
    }
};

TEST(SimpleZombies, TheyComeAtThePointsInTurnUpToTheMissionsCountAndWalkToTheTarget) {
    engine::World world;
    ShamblerTemplate templates;
    world.setTemplateFactory(&templates);
    PlayerPref::resetToStartValues();
    PlayerPref::TotalEnemy = 5;
    const auto run = [&world](double seconds) {
        // The small margin absorbs rounding in the summed time. Six steps may add up to a hair
        // under 0.1, which would otherwise cost a seventh step.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.step(kFrame);
    };
    auto& registry = world.createObject("NPC Manager").addComponent<game::EnemyRegistry>();
    engine::SceneObject& target = world.createObject("Goal");
    target.transform().setPosition({100, 0, 0});  // out of reach: none bites and goes
    engine::SceneObject& o = world.createObject("Zombies");
    auto& maker = o.addComponent<game::ZombieInstantiate>();
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& point = world.createObject("P" + std::to_string(i));
        // Points stand at x = 0, 1 and 2, so a zombie's x tells which point it came from.
        point.transform().setPosition({static_cast<float>(i), 0, 0});
        maker.Point.emplace_back(&point);
    }
    maker.Zombie = {{"shambler"}};
    maker.Target = &target;
    // Looks at the top-level objects only, so the zombies must be created without a parent. The
    // list follows the order of the roots.
    const auto zombies = [&] {
        std::vector<game::AI_For_Zombie*> out;
        for (engine::SceneObject* r : world.roots())
            if (auto* z = r->getComponent<game::AI_For_Zombie>()) out.push_back(z);
        return out;
    };
    // The first zombie has to come between 0.05 s and 0.15 s. The second must still be missing at
    // 2.95 s, and the long run that follows has time for all five and for any beyond the limit.
    run(0.05);
    EXPECT_TRUE(zombies().empty());
    run(0.1);
    ASSERT_EQ(zombies().size(), 1u);
    run(2.8);
    EXPECT_EQ(zombies().size(), 1u);
    run(30.0);
    const auto made = zombies();
    ASSERT_EQ(made.size(), 5u) << "no more than the mission's enemies";
    EXPECT_EQ(registry.tally().spawned, 5);
    std::vector<float> points;
    for (const game::AI_For_Zombie* z : made) {
        points.push_back(z->object().transform().position().x);
        EXPECT_EQ(z->object().name(), "Enemy");
        EXPECT_EQ(z->Target.get(), &target);
        // Point and goal both lie on the x axis, so the distance is the plain difference: from x =
        // 1 it is 99.
        EXPECT_FLOAT_EQ(z->TargetDistance, 100.0f - z->object().transform().position().x);
    }
    // The first zombie comes at the second point, because the index moves on before it is used: 0
    // goes to 1, then 2, then back to 0.
    EXPECT_EQ(points, (std::vector<float>{1, 2, 0, 1, 2}));

    // A kill counts once, under the body: the simple zombie has no parts.
    game::WeaponHit shot;
    shot.damage = 150;
    // The first hit kills. The second meets a zombie that is already dead and must add nothing to
    // the tally.
    made.front()->receiveWeaponHit(shot);
    made.front()->receiveWeaponHit(shot);
    EXPECT_EQ(registry.tally().killed, 1);
    EXPECT_EQ(registry.tally().killsByArea, (std::map<std::string, int>{{"BodyHit", 1}}));
    // The hit carries damage but no weapon name, and such a kill goes under "Other".
    EXPECT_EQ(registry.tally().killsByWeapon, (std::map<std::string, int>{{"Other", 1}}));
}

TEST(ZombieInstantiatePoints, TheNextPointWrapsAndEmptyListsAreSafe) {
    struct Case {
        int current, count, next;
    };
    // 2 of 3 goes back to 0, and a single point stays at 0. An empty list also gives 0 instead of
    // dividing by zero, so a caller still has to check that a point exists.
    for (const Case c : {Case{0, 3, 1}, Case{1, 3, 2}, Case{2, 3, 0}, Case{0, 1, 0}, Case{0, 0, 0}})
        EXPECT_EQ(game::nextPointIndex(c.current, c.count), c.next) << c.current << " of " << c.count;
}

}  // namespace
