// Impact effects in the shipped mission scene: marks stuck to what a shot hits, fading and going
// back to the pool; each surface's particles and sound; blood from the pool; tracers, bubbles and
// the explosion burst; and nothing made per shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/call_name.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/weapons/fade_out_decals.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_effects.h"
#include "weapons_fixture.h"

namespace {

// Fires shots and calls the effects component directly in a loaded scene, then checks the pool,
// the emitters and the chosen sounds. SetUp finds the component and the pool that the tests share.
// inUse reads the pool's registry to tell which copies are out, wherever they hang in the scene.
// Copies return after a time, so the order and length of the waits in a test are part of what it
// checks.
constexpr int kSoundEmitters = 0;
// This and the other entry constants are positions in the pool's registry, so reordering the
// registry means changing them too.
constexpr int kStoneMarks = 5;
constexpr int kWoodMarks = 3;
constexpr int kBloodBursts = 15;

class WeaponEffectsTest : public weapontest::WeaponScene {
protected:
    void SetUp() override {
        loadAndSettle();
        effects = world().findComponent<game::WeaponEffects>(true);
        pool = game::KrelObjectPool::instance(world());
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        ASSERT_TRUE(effects && pool);
    }

    engine::SceneObject& object(std::string_view name) {
        engine::SceneObject* found = world().find(name);
        if (!found) ADD_FAILURE() << "no object " << name;
        // A missing object is recorded as a failure and replaced by a new empty one, so a
        // reference can still be returned. That adds an object to the world, which a test
        // comparing object counts would notice.
        return found ? *found : world().createObject("missing");
    }
    engine::ParticleSystem& emitter(std::string_view path) {
        auto* system = object(path).getComponent<engine::ParticleSystem>();
        EXPECT_NE(system, nullptr) << path;
        // Static because a reference to it is returned. It is shared by later calls that find no
        // system, after the failure has been recorded.
        static engine::ParticleSystem none;
        return system ? *system : none;
    }

    // The copies of a pool entry handed out and not returned yet.
    std::vector<engine::SceneObject*> inUse(int entry) const {
        std::vector<engine::SceneObject*> out;
        // Goes through the registry and not the pool object's children, because a copy in use may
        // be parented to a wall or a body. Destroyed and inactive copies are skipped.
        for (const auto& copy : pool->objRegistry[static_cast<std::size_t>(entry)].pooledObjs)
            if (copy && copy->activeSelf()) out.push_back(copy.get());
        return out;
    }
    // The clips the pool's sound emitters are playing.
    std::vector<std::string> soundsPlaying() const {
        std::vector<std::string> out;
        // An active emitter with a clip set counts as playing; the audio source itself is not
        // asked.
        for (engine::SceneObject* emitter : inUse(kSoundEmitters))
            if (const auto* source = emitter->getComponent<engine::AudioSource>(); source && source->clip)
                out.push_back(source->clip->name());
        return out;
    }
    // rfind from position 0 can match only at the start. Since impact_stone_melee_ also begins
    // with impact_stone_, a melee case has to give the longer prefix.
    static bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

    // What a shot from the camera at `point` meets, through the drawn weapon's mask.
    engine::RaycastHit rayAt(engine::Vec3 point) {
        const engine::Vec3 eye = object("Main Camera").transform().position();
        // The point only sets the direction, as the ray runs up to 200 units from the camera.
        // Something nearer can be hit first, which is why callers check hit.object.
        const auto hit = engine::PhysicsWorld::of(world())->raycast(eye, (point - eye).normalized(), 200,
                                                                     drawn()->bulletMask);
        EXPECT_TRUE(hit.has_value());
        // A miss is recorded as a failure and gives a default hit, not an access to an empty
        // optional.
        return hit.value_or(engine::RaycastHit{});
    }

    // One pull of the drawn weapon's trigger, and time for the shot to land.
    void shoot() {
        press("Fire");
        // The fading test subtracts these same 0.25 seconds to work out when the mark was placed,
        // so the two numbers must change together.
        run(0.25);
    }

    // A small box of the level's kind with a tag the level has none of.
    engine::Collider& taggedBox(std::string tag, engine::Vec3 at) {
        engine::SceneObject& box = world().createObject(tag + " Box");
        // The tag is moved from here, so the object's name has to be built from it beforehand.
        box.setTag(std::move(tag));
        box.transform().setPosition(at);
        return box.addComponent<engine::BoxCollider>();
    }

    // Both are set in SetUp and owned by the scene, not by the fixture.
    game::WeaponEffects* effects = nullptr;
    game::KrelObjectPool* pool = nullptr;
};

// ---- A shot at a wall.

TEST_F(WeaponEffectsTest, AShotAtAWallLeavesAStoneMarkOnItThatFadesAndGoesBackToThePool) {
    engine::SceneObject& wall = object("Wall1");
    // The wall is 0.5 thick, and z 29.75 is its face on the player's side. The position check
    // below measures from this value.
    const engine::Vec3 aim{-10, 1.6f, 29.75f};
    lookAt(aim);
    ASSERT_EQ(drawnName(), "M9");
    shoot();

    const auto marks = inUse(kStoneMarks);
    ASSERT_EQ(marks.size(), 1u);
    engine::SceneObject& holder = *marks.front();
    // The pooled holder becomes a child of the wall, and the visible decal is the holder's own
    // first child.
    EXPECT_EQ(holder.parent(), &wall);
    engine::SceneObject* decal = holder.child(0);
    ASSERT_NE(decal, nullptr);
    auto* fade = decal->getComponent<game::FadeOutDecals>();
    ASSERT_NE(fade, nullptr);
    // It lies on the wall's face towards the player, and keeps its own size on a wall of 27 x 4 x 0.5.
    EXPECT_NEAR(decal->transform().up().z, -1, 1e-3);
    // The mark is expected 0.025 in front of the face, at z 29.725, on the player's side.
    EXPECT_NEAR(decal->transform().position().z, 29.75f - 0.025f, 1e-3);
    auto* look = decal->getComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    engine::Vec3 lo, hi;
    look->worldBounds(lo, hi);
    // A mark that took on the wall's scale would fail here: even 0.05 across, stretched 27 times,
    // gives 1.35, far above 0.2.
    for (const float across : {hi.x - lo.x, hi.y - lo.y}) {
        EXPECT_GT(across, 0.05f);
        EXPECT_LT(across, 0.2f);
    }
    // The mark faces along z, so its depth there must stay close to nothing.
    EXPECT_LT(hi.z - lo.z, 0.01f);

    // Stone chips flew and the stone sound plays.
    EXPECT_GT(emitter("Impact Effects/Stone Impact/Chips").particleCount(), 0);
    const auto sounds = soundsPlaying();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& s) { return startsWith(s, "impact_stone_"); }))
        << ::testing::PrintToString(sounds);

    // Opaque for ten seconds, faded out within the next, back in the pool twenty seconds after it was placed.
    const float placed = now() - 0.25f;
    // Reads the material afresh at each call, so it follows the fade.
    const auto alpha = [&] { return look->material.getColor("_Color").a; };
    // Waits are worked out from the placing time, not added up, so the 0.25 seconds already spent
    // in shoot are not counted twice.
    run(placed + 9.9 - now());
    EXPECT_FLOAT_EQ(alpha(), 1);
    float lowest = 1;
    // Goes frame by frame to catch the lowest value on the way. A dip below zero that ended at 0
    // would not show in the last reading.
    while (now() < placed + 11.2f) {
        step();
        lowest = std::min(lowest, alpha());
    }
    EXPECT_FLOAT_EQ(alpha(), 0);
    EXPECT_GE(lowest, 0) << "alpha went below zero while fading";
    // Fading out and returning are separate events: the invisible mark stays active on the wall
    // until its twenty seconds are over.
    EXPECT_TRUE(holder.activeSelf());
    EXPECT_EQ(holder.parent(), &wall);
    run(placed + 19.8 - now());
    EXPECT_TRUE(holder.activeSelf());
    // Goes from 19.8 to 20.2 seconds, across the moment of return.
    run(0.4);
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_EQ(holder.parent(), &pool->object());
}

TEST_F(WeaponEffectsTest, NothingIsMadePerShotMarksAndBloodComeFromThePool) {
    engine::Collider& flesh = taggedBox("Flesh", {3, 1, 3});
    step();
    // Counted after the test's own box is made and has had a frame, so that box is not taken for
    // something a shot created.
    const std::size_t objects = world().objectCount();

    lookAt({-6, 0, 8});
    for (int shot = 0; shot < 6; ++shot) shoot();
    lookAt({-10, 1.6f, 29.75f});
    for (int shot = 0; shot < 6; ++shot) shoot();
    for (int hit = 0; hit < 6; ++hit) {
        // Called directly, which gives blood without aiming at the box. The six hits are one frame
        // apart, so the first burst is still out when the last is counted.
        effects->ImpactEffects(&flesh, {3, 1, 2.5f}, false, false, {0, 0, -1});
        step();
    }

    EXPECT_EQ(world().objectCount(), objects);
    // The twelve shots take about three seconds, well within the twenty a mark stays out, so the
    // first dirt marks are still in use.
    EXPECT_EQ(inUse(1).size(), 6u) << "dirt marks on the grass";
    EXPECT_EQ(inUse(kStoneMarks).size(), 6u);
    EXPECT_EQ(inUse(kBloodBursts).size(), 6u);
}

// ---- Surfaces.

TEST_F(WeaponEffectsTest, EachSurfaceOfTheLevelFiresItsOwnEmitterAndSound) {
    const struct {
        std::string_view object;
        std::string_view emitter;
        bool melee;
        std::string_view clip;
    } cases[] = {
        {"Mission Test Level/TestLevel/Ground", "Grass Impact/Blades", false, "impact_grass_"},
        {"Mission Test Level/TestLevel/Wall1", "Stone Impact/Chips", false, "impact_stone_"},
        {"Mission Test Level/TestLevel/Wall1", "Stone Impact/Chips", true, "impact_stone_melee_"},
        {"Mission Test Level/TestLevel/Ramp", "Wood Impact/Splinters", false, "impact_wood_"},
        {"Mission Test Level/TestLevel/Step1", "Metal Impact/Sparks", true, "impact_metal_melee_"},
        {"Mission Test Level/TestLevel/TunnelWallA", "Dirt Impact/Chunks", false, "impact_dirt_"},
        {"Mission Test Level/TestLevel/TunnelRoof", "Gravel Impact/Pebbles", false, "impact_gravel_"},
        {"Mission Test Level/TestLevel/SandPatch", "Sand Impact/Spray", false, "impact_sand_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + (c.melee ? " melee" : ""));
        engine::SceneObject& hit = object(c.object);
        engine::ParticleSystem& system = emitter("Impact Effects/" + std::string(c.emitter));
        // Two rows use the stone chips, so the particles already there are subtracted.
        const int before = system.particleCount();
        const engine::Vec3 point = hit.transform().position();
        EXPECT_TRUE(effects->ImpactEffects(hit.getComponent<engine::Collider>(), point, false, c.melee, {0, 1, 0}));
        // Halves round to the even number: a rate of 2.5 would give 2 and a rate of 3.5 would give
        // 4. No frame runs between call and check, so no particle has expired.
        EXPECT_EQ(system.particleCount(), before + game::surface::roundHalfEven(system.emissionRate));
        EXPECT_NEAR(engine::distance(system.transform().position(), point), 0, 1e-4);
        // Flung out along the normal.
        const engine::Vec3 flung = system.particles().back().velocity;
        EXPECT_GT(flung.y, 0);
        EXPECT_FLOAT_EQ(flung.x, 0);
        EXPECT_FLOAT_EQ(flung.z, 0);
        ASSERT_TRUE(effects->hitSound);
        EXPECT_TRUE(startsWith(effects->hitSound->name(), c.clip)) << effects->hitSound->name();
    }

    // A tag the table does not know: the metal emitter, nothing flung, the default sound.
    engine::Collider& odd = taggedBox("Untagged", {4, 1, 4});
    engine::ParticleSystem& sparks = emitter("Impact Effects/Metal Impact/Sparks");
    effects->ImpactEffects(&odd, {4, 1, 3.5f}, false, false, {0, 0, -1});
    // The default clip comes from the dirt sounds although the particles come from the metal
    // emitter.
    EXPECT_TRUE(startsWith(effects->hitSound->name(), "impact_dirt_"));
    // A particle that was not flung keeps the emitter's own start speed.
    EXPECT_NEAR(sparks.particles().back().velocity.magnitude(), sparks.startSpeed, 1e-3) << "not flung";
}

TEST_F(WeaponEffectsTest, APracticeTargetOnTheCharacterLayerTakesTheImpactButNoMark) {
    engine::SceneObject& target = object("Target 8m");
    const engine::RaycastHit hit = rayAt(target.transform().position());
    // Proves that the ray reached the target and nothing in front of it; otherwise the missing
    // mark below would show nothing.
    ASSERT_EQ(hit.object, &target);
    // Impact and mark are separate calls. The first must choose the wood sound, and the second
    // must refuse the mark.
    effects->ImpactEffects(hit.collider, hit.point, false, false, hit.normal);
    effects->BulletMarks(hit, false);
    EXPECT_TRUE(startsWith(effects->hitSound->name(), "impact_wood_"));
    EXPECT_TRUE(inUse(kWoodMarks).empty());
    // Also catches a mark taken from a pool entry other than the wood one.
    EXPECT_TRUE(target.children().empty());
}

// ---- Blood.

TEST_F(WeaponEffectsTest, FleshTakesAPooledBloodBurstRidingTheHitPartTwiceAsLargeForMelee) {
    engine::Collider& flesh = taggedBox("Flesh", {3, 1, 3});
    const engine::Vec3 normal{0, 0, -1};
    for (const bool melee : {false, true}) {
        SCOPED_TRACE(melee ? "melee" : "bullet");
        // The bullet's burst is still out when the melee hit comes, so the new copy is found by
        // comparing the lists before and after.
        const auto before = inUse(kBloodBursts);
        ASSERT_TRUE(effects->ImpactEffects(&flesh, {3, 1, 2.5f}, false, melee, normal));
        auto after = inUse(kBloodBursts);
        ASSERT_EQ(after.size(), before.size() + 1);
        engine::SceneObject* blood = nullptr;
        for (engine::SceneObject* copy : after)
            if (std::find(before.begin(), before.end(), copy) == before.end()) blood = copy;
        ASSERT_NE(blood, nullptr);
        EXPECT_EQ(blood->parent(), &flesh.object());
        EXPECT_NEAR(blood->transform().up().z, -1, 1e-4);
        // The burst starts 0.025 in front of the hit point: 2.5 - 0.025 = 2.475.
        EXPECT_NEAR(blood->transform().position().z, 2.5f - 0.025f, 1e-4);
        auto* spray = blood->findChild("Spray")->getComponent<engine::ParticleSystem>();
        ASSERT_GT(spray->particleCount(), 0);
        // Read before any frame runs, so the size is the one given at emission. A start size of
        // 0.1 would have to be 0.1 for a bullet and 0.2 for melee.
        EXPECT_FLOAT_EQ(spray->particles().back().size, spray->startSize * (melee ? 2.0f : 1.0f));
        EXPECT_TRUE(inUse(kStoneMarks).empty()) << "no mark on flesh";
    }
    // Back under the pool once burst, so a body destroyed later cannot take it along.
    run(1.6);
    EXPECT_TRUE(inUse(kBloodBursts).empty());
    // Looks at the whole entry, so a copy that was switched off but left under the box fails too.
    for (const auto& copy : pool->objRegistry[kBloodBursts].pooledObjs) EXPECT_EQ(copy->parent(), &pool->object());
}

TEST_F(WeaponEffectsTest, AGoreBurstSpawnedFromThePoolGoesOffWhereItIsPutAndReturns) {
    constexpr int kGoreBursts = 14;
    const engine::Vec3 at{2, 1, 6};
    engine::SceneObject* gore = pool->SpawnPooledObj(kGoreBursts, at, engine::Quat::identity);
    ASSERT_NE(gore, nullptr);
    // The burst needs one frame before its particles can be read.
    step();
    for (engine::SceneObject* part : gore->children()) {
        const auto* system = part->getComponent<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        ASSERT_GT(system->particleCount(), 0) << part->name();
        // A system that emitted before the copy was moved would have its particles at the old
        // place, more than a unit away.
        EXPECT_LT(engine::distance(system->particles().front().position, at), 1.0f) << "burst where it was put";
    }
    run(3.1);
    EXPECT_FALSE(gore->activeSelf());
    EXPECT_EQ(gore->parent(), &pool->object());
}

// ---- Bad content leaves no mark and breaks nothing.

TEST_F(WeaponEffectsTest, MarkListsThatAreEmptyOrNameNoMarkLeaveNoMark) {
    const engine::RaycastHit hit = rayAt({-10, 1.6f, 29.75f});
    // The checks below look at Wall1 alone, so the ray must have met that wall.
    ASSERT_EQ(hit.object, world().find("Wall1"));
    const std::size_t objects = world().objectCount();
    const struct {
        std::vector<int> ids;
        const char* what;
    } cases[] = {{{}, "an empty list"}, {{99}, "an index past the registry"}, {{-1}, "a negative index"},
                 {{kSoundEmitters}, "an entry that holds no marks"}, {{12}, "an entry with no copies"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the scene's own list, so BulletMarks has nothing but the faulty ids to choose
        // from.
        effects->stoneMarksID = c.ids;
        effects->BulletMarks(hit, false);
        // Leaves a frame in which a mark wrongly placed or an emitter wrongly kept would show.
        step();
        EXPECT_TRUE(inUse(kStoneMarks).empty());
        EXPECT_TRUE(world().find("Wall1")->children().empty());
    }
    EXPECT_TRUE(inUse(kSoundEmitters).empty()) << "a sound emitter handed out as a mark went back";
    EXPECT_EQ(world().objectCount(), objects);
}

TEST_F(WeaponEffectsTest, AnEmptyClipListKeepsTheLastImpactsClip) {
    engine::SceneObject& wall = object("Wall1");
    // This local hides the fixture's step(), so no frame can be run by that name in this test.
    engine::SceneObject& step = object("Step1");
    effects->metalImpactSounds.clear();
    // The stone impact comes first to put a known clip in hitSound. The metal impact that follows
    // has an empty list and must leave that clip in place.
    effects->ImpactEffects(wall.getComponent<engine::Collider>(), wall.transform().position(), false, false, {0, 0, -1});
    const engine::AudioClipRef stone = effects->hitSound;
    ASSERT_TRUE(stone);
    effects->ImpactEffects(step.getComponent<engine::Collider>(), step.transform().position(), false, false, {0, 1, 0});
    EXPECT_EQ(effects->hitSound, stone);
}

TEST_F(WeaponEffectsTest, AnEmitterHoldingMoreThanTheReadBackKeepsEveryParticle) {
    engine::ParticleSystem& chips = emitter("Impact Effects/Stone Impact/Chips");
    // Raised so that the 300 particles and the burst fit together. Under a lower limit the count
    // would fall short for a reason other than the one tested.
    chips.maxParticles = 1000;
    chips.emit(300);
    effects->rotateParticle = true;
    effects->EmitRotatedParticle(&chips, {0, 0, -1});
    // The burst must be added to the 300 particles; rotating the new ones must not cut the older
    // ones off.
    EXPECT_EQ(chips.particleCount(), 300 + game::surface::roundHalfEven(chips.emissionRate));
}

// ---- Tracers, bubbles and the explosion.

TEST_F(WeaponEffectsTest, APlayerShotDrawsATracerAndUnderWaterABubbleTrailInstead) {
    engine::ParticleSystem& tracer = emitter("Impact Effects/Player Tracer");
    engine::ParticleSystem& bubbles = emitter("Impact Effects/Bubble Trail");
    drawn()->useTracers = true;
    lookAt({-10, 1.6f, 29.75f});
    // No wait follows, unlike in shoot(), because the tracer has to be read while it is still in
    // flight.
    press("Fire");
    ASSERT_EQ(tracer.particleCount(), 1);
    const engine::Vec3 forward = object("Main Camera").transform().forward();
    const engine::Vec3 flight = tracer.particles().back().velocity;
    EXPECT_NEAR(flight.magnitude(), tracer.startSpeed, 1e-2);
    // A dot product above 0.99 allows about 8 degrees between the flight and the view, which
    // leaves room for the shot's spread.
    EXPECT_GT(engine::dot(flight.normalized(), forward), 0.99f);
    EXPECT_EQ(emitter("Impact Effects/NPC Tracer").particleCount(), 0);

    // Lets the first tracer expire, so the zero count below speaks for the second shot alone.
    run(0.5);
    walker->holdingBreath = true;
    const engine::Vec3 from{0, 1, 0};
    effects->BulletTracers({0, 0, 2}, from, 4, 3, true);
    EXPECT_EQ(tracer.particleCount(), 0) << "no tracer under water";
    EXPECT_EQ(bubbles.particleCount(), game::surface::roundHalfEven(bubbles.emissionRate));
    // The direction has length 2, yet the trail is expected 3 units behind the start, the value of
    // the fourth argument, and not 6.
    EXPECT_NEAR(bubbles.transform().position().z, -3, 1e-4);
    EXPECT_NEAR(bubbles.transform().forward().z, 1, 1e-4);
}

TEST_F(WeaponEffectsTest, TheExplosionByItsDeclaredNameBurstsEveryEmitterAtThePoint) {
    const engine::Vec3 at{5, 0.5f, 5};
    // True means that the component answered to the declared name; a renamed operation fails here.
    ASSERT_TRUE(engine::callOperation(effects, game::weapon_calls::ExplosionEffect, at));
    engine::SceneObject& blast = object("Impact Effects/Explosion");
    EXPECT_NEAR(engine::distance(blast.transform().position(), at), 0, 1e-4);
    for (engine::SceneObject* part : blast.children()) {
        const auto* system = part->getComponent<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        // Nothing has burst earlier in this test, so the full count must equal one emission.
        EXPECT_EQ(system->particleCount(), game::surface::roundHalfEven(system->emissionRate)) << part->name();
    }
}

}  // namespace
