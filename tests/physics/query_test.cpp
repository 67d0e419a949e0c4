// Casts and overlaps against a small level of known shapes.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "tests/physics/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Only the ball uses this layer, so a mask can single it out or leave it out.
constexpr int kBallLayer = 8;

// Wall: a 2 m cube centred 10 m ahead. Ball: radius 1, 5 m to the right, layer 8.
// Floor: top face 1 m below the origin. Zone: a 2 m trigger cube 5 m behind. Pillar: an upright
// capsule 3 m tall, radius 0.5, 5 m to the left. Crate: a 1 m cube turned 45 degrees, 10 m right and ahead.
struct Level : PhysicsFixture {
    Level() {
        box("Wall", {0, 0, 10}, {2, 2, 2});
        sphere("Ball", {5, 0, 0}, 1.0f, kBallLayer);
        box("Floor", {0, -1.5f, 0}, {40, 1, 40});
        box("Zone", {0, 0, -5}, {2, 2, 2}).isTrigger = true;
        auto& pillar = object("Pillar", {-5, 0, 0}).addComponent<CapsuleCollider>();
        pillar.radius = 0.5f;
        // Measured end to end with the caps included: 3 m at radius 0.5 puts the cap centres at y
        // -1 and 1 and the top at 1.5.
        pillar.height = 3.0f;
        // The turn makes one face look straight at the origin, so a ray along (1, 0, 1) meets it
        // squarely, half a metre before the crate's centre.
        box("Crate", {10, 0, 10}, {1, 1, 1}).object().transform().setRotation(Quat::euler(0, 45, 0));
        // The tests query without running a step first, so the poses set above have to be handed
        // to physics here.
        physics.syncTransforms();
    }
};

struct RayCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    const char* expectedObject;  // nullptr: no hit
    // This and the normal are read only when a hit is expected; rows that expect a miss fill them
    // with zeros.
    float distance;
    Vec3 normal;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's description instead of
// its raw bytes. It has to stay in the same namespace as RayCase.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.what; }

class RaycastTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTable, ReportsNearestCollider) {
    Level level;
    const RayCase& c = GetParam();
    const auto hit = level.physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    if (!c.expectedObject) {
        // The streamed part is evaluated only when the check fails, which is when a hit exists, so
        // the dereference never touches an empty result.
        EXPECT_FALSE(hit) << "hit " << hit->object->name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expectedObject);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    EXPECT_TRUE(approximately(hit->normal, c.normal, 2e-3f))
        << hit->normal.x << ", " << hit->normal.y << ", " << hit->normal.z;
    // Rows may give a direction of any length, while distances are in metres: (0, 0, 7) is
    // normalised and times 9 gives (0, 0, 9). The zero direction row expects no hit and has
    // already returned.
    const Vec3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
    EXPECT_TRUE(approximately(hit->point, expectedPoint, 2e-3f));
    // Works because each object in the level carries a single collider.
    EXPECT_EQ(hit->collider, hit->object->getComponent<Collider>());
}

// Leaves the choice to the world's queriesHitTriggers flag, which the "trigger by default" row
// expects to start switched on.
constexpr auto G = QueryTriggers::UseGlobal;
constexpr auto Ignore = QueryTriggers::Ignore;
constexpr auto Collide = QueryTriggers::Collide;
constexpr LayerMask kAll = kAllLayers;

// Distances follow from the level's shapes. The wall's face is at 10 - 1 = 9, and the pillar's
// side at 5 - 0.5 = 4.5. Off centre by 0.3, the ray meets the cap sphere, centred at y 1, at a
// height of sqrt(0.25 - 0.09) = 0.4 above that centre, so it travels 5 - 1.4 = 3.6 and the normal
// is (-0.3, 0.4) / 0.5. A ray that starts inside a shape does not report it: from the wall's
// centre going back, the first hit is the zone's face at z -4, 14 m away.
INSTANTIATE_TEST_SUITE_P(
    Level, RaycastTable,
    ::testing::Values(
        RayCase{"box face", {0, 0, 0}, {0, 0, 1}, 100, kAll, G, "Wall", 9.0f, {0, 0, -1}},
        RayCase{"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, kAll, G, "Wall", 9.0f, {0, 0, -1}},
        RayCase{"sphere", {0, 0, 0}, {1, 0, 0}, 100, kAll, G, "Ball", 4.0f, {-1, 0, 0}},
        RayCase{"floor below", {0, 0, 0}, {0, -1, 0}, 100, kAll, G, "Floor", 1.0f, {0, 1, 0}},
        RayCase{"too short", {0, 0, 0}, {0, 0, 1}, 8.5f, kAll, G, nullptr, 0, {}},
        RayCase{"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kAll, G, nullptr, 0, {}},
        RayCase{"layer masked out", {0, 0, 0}, {1, 0, 0}, 100, ~layerBit(kBallLayer), G, nullptr, 0, {}},
        RayCase{"layer in mask", {0, 0, 0}, {1, 0, 0}, 100, layerBit(kBallLayer), G, "Ball", 4.0f, {-1, 0, 0}},
        RayCase{"trigger by default", {0, 0, 0}, {0, 0, -1}, 100, kAll, G, "Zone", 4.0f, {0, 0, 1}},
        RayCase{"trigger asked for", {0, 0, 0}, {0, 0, -1}, 100, kAll, Collide, "Zone", 4.0f, {0, 0, 1}},
        RayCase{"trigger ignored", {0, 0, 0}, {0, 0, -1}, 100, kAll, Ignore, nullptr, 0, {}},
        RayCase{"starts inside the wall", {0, 0, 10}, {0, 0, 1}, 100, kAll, G, nullptr, 0, {}},
        RayCase{"starts inside, sees the next", {0, 0, 10}, {0, 0, -1}, 100, kAll, G, "Zone", 14.0f, {0, 0, 1}},
        RayCase{"starts inside the ball", {5, 0, 0}, {0, -1, 0}, 100, kAll, G, "Floor", 1.0f, {0, 1, 0}},
        RayCase{"capsule side", {0, 0, 0}, {-1, 0, 0}, 100, kAll, G, "Pillar", 4.5f, {1, 0, 0}},
        RayCase{"capsule cap", {-5, 5, 0}, {0, -1, 0}, 100, kAll, G, "Pillar", 3.5f, {0, 1, 0}},
        RayCase{"capsule cap off centre", {-5.3f, 5, 0}, {0, -1, 0}, 100, kAll, G, "Pillar", 5.0f - (1.0f + 0.4f), {-0.6f, 0.8f, 0}},
        RayCase{"turned box face", {0, 0, 0}, {1, 0, 1}, 100, kAll, G, "Crate", 14.1421356f - 0.5f, {-0.7071068f, 0, -0.7071068f}},
        RayCase{"starts inside the capsule", {-5, 1.2f, 0}, {0, 1, 0}, 100, kAll, G, nullptr, 0, {}}));

TEST(Queries, NumbersThatAreNotNumbersFindNothing) {
    Level level;
    // NaN makes every ordered comparison false, so a range test such as "distance <= 0" would let
    // it through. The same forward ray with good numbers reaches the wall at 9 m, so a miss here
    // comes from the bad argument.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(level.physics.raycast({nan, 0, 0}, Vec3::forward, 100));
    EXPECT_FALSE(level.physics.raycast({0, 0, 0}, {0, nan, 1}, 100));
    EXPECT_FALSE(level.physics.raycast({0, 0, 0}, Vec3::forward, nan));
    EXPECT_TRUE(level.physics.raycast({0, 0, 0}, Vec3::forward, inf));  // cut to the longest query
    EXPECT_FALSE(level.physics.sphereCast({0, 0, 0}, nan, Vec3::forward, 100));
    // Infinity is accepted as a distance above, but not as a position.
    EXPECT_FALSE(level.physics.capsuleCast({0, 0, 0}, {0, inf, 0}, 0.5f, Vec3::forward, 100));
    EXPECT_TRUE(level.physics.overlapSphere({nan, 0, 0}, 1.0f).empty());
    EXPECT_FALSE(level.physics.checkCapsule({0, 0, 0}, {0, 1, 0}, nan));
}

TEST(Raycast, GlobalTriggerSettingAppliesToUseGlobalOnly) {
    Level level;
    // Changed after the level is built, and the next query must already obey it.
    level.physics.queriesHitTriggers = false;
    EXPECT_FALSE(level.physics.raycast({0, 0, 0}, Vec3::back, 100));
    EXPECT_TRUE(level.physics.raycast({0, 0, 0}, Vec3::back, 100, kAllLayers, QueryTriggers::Collide));
}

TEST(Raycast, AllHitsComeNearestFirstOncePerCollider) {
    PhysicsFixture f;
    // Made out of order, so creation order cannot pass for sorting.
    f.box("Far", {30, 0, 0}, {1, 1, 1}, 3);
    f.box("Near", {10, 0, 0}, {1, 1, 1}, 3);
    f.sphere("Middle", {20, 0, 0}, 0.5f, 3);
    // Shares the middle sphere's position but sits on layer 4, so a result of exactly three also
    // shows that the mask is applied.
    f.box("Elsewhere", {20, 0, 0}, {1, 1, 1}, 4);
    f.physics.syncTransforms();

    const auto hits = f.physics.raycastAll({0, 0, 0}, Vec3::right, 100, layerBit(3));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->name(), "Near");
    EXPECT_EQ(hits[1].object->name(), "Middle");
    EXPECT_EQ(hits[2].object->name(), "Far");
    // Each distance is to the near surface, half a metre before the centre: 10 - 0.5 = 9.5.
    EXPECT_NEAR(hits[0].distance, 9.5f, 2e-3f);
    EXPECT_NEAR(hits[1].distance, 19.5f, 2e-3f);
    EXPECT_NEAR(hits[2].distance, 29.5f, 2e-3f);
    EXPECT_TRUE(f.physics.raycastAll({0, 0, 0}, Vec3::zero, 100).empty());
}

TEST(Raycast, MeshColliderFacesAreHitFromEitherSide) {
    PhysicsFixture f;
    SceneObject& ground = f.object("Ground", {0, 0, 0});
    auto& mesh = ground.addComponent<MeshCollider>();
    // Two triangles make a flat 10 m square. Both rays below pass through (1, 0, 1), which lies on
    // the diagonal the triangles share, so a gap along that edge would show up as a miss.
    ASSERT_TRUE(mesh.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3}));
    f.physics.syncTransforms();
    const auto down = f.physics.raycast({1, 3, 1}, Vec3::down, 10);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 3.0f, 1e-3f);
    EXPECT_EQ(down->collider, &mesh);
    // From below the ray meets the opposite side of the same triangles, which must count as well.
    const auto up = f.physics.raycast({1, -2, 1}, Vec3::up, 10);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->distance, 2.0f, 1e-3f);
}

TEST(MeshCollider, BrokenIndexListIsRefusedAndLogged) {
    PhysicsFixture f;
    LogCapture log;
    auto& mesh = f.object("Ground", {}).addComponent<MeshCollider>();
    // Two indices cannot form a triangle. The next call has a full triangle, but index 3 is one
    // past the last of its three vertices, 0 to 2.
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "Mesh collider on \"Ground\": 2 indices do not make whole triangles; the mesh is unchanged");
    EXPECT_EQ(log.lines()[1], "Mesh collider on \"Ground\": index 3 is past the 3 vertices; the mesh is unchanged");
    // The collider never had a mesh, so leaving it unchanged means it is still empty.
    EXPECT_TRUE(mesh.mesh().indices.empty());
}

TEST(Linecast, StopsAtTheEnd) {
    Level level;
    // The wall's face is at z 9, so this line ends 0.1 m short of it and the next one runs half a
    // metre past.
    EXPECT_FALSE(level.physics.linecast({0, 0, 0}, {0, 0, 8.9f}));
    const auto hit = level.physics.linecast({0, 0, 0}, {0, 0, 9.5f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    // Equal ends give a line with no direction, which finds nothing.
    EXPECT_FALSE(level.physics.linecast({1, 1, 1}, {1, 1, 1}));
}

TEST(SphereCast, HitsWhereTheSphereFirstTouches) {
    Level level;
    const auto hit = level.physics.sphereCast({0, 0, 0}, 0.5f, Vec3::forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    // The distance is how far the sphere's centre travels, 9 - 0.5 = 8.5, while the hit point lies
    // on the wall's surface at z 9.
    EXPECT_NEAR(hit->distance, 8.5f, 5e-3f);
    EXPECT_NEAR(hit->point.z, 9.0f, 5e-3f);
    EXPECT_TRUE(approximately(hit->normal, Vec3::back, 5e-3f));

    // Grazing past the ball's edge misses; a fatter sphere catches it.
    EXPECT_FALSE(level.physics.sphereCast({0, 1.6f, 0}, 0.5f, Vec3::right, 100, layerBit(kBallLayer)));
    // The path runs 1.6 m above the centre of a ball of radius 1, leaving a gap of 0.6: more than
    // the 0.5 sphere needs and less than the 0.7 one.
    EXPECT_TRUE(level.physics.sphereCast({0, 1.6f, 0}, 0.7f, Vec3::right, 100, layerBit(kBallLayer)));
    EXPECT_FALSE(level.physics.sphereCast({0, 0, 0}, 0.5f, Vec3::zero, 100));
}

TEST(SphereCast, IgnoresWhatItStartsInside) {
    Level level;
    // Starting inside the ball, moving up: the ball is not reported, and nothing is above.
    EXPECT_FALSE(level.physics.sphereCast({5, 0, 0}, 0.3f, Vec3::up, 100));
    // This cast starts within the zone. Even with triggers asked for, the zone is left out and the
    // wall beyond it is the only hit.
    const auto all = level.physics.sphereCastAll({0, 0, -5}, 0.3f, Vec3::forward, 100, kAllLayers, QueryTriggers::Collide);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].object->name(), "Wall");
}

TEST(CapsuleCast, UsesBothEndSpheres) {
    Level level;
    // A tall capsule beside the wall's top edge: only its upper sphere can reach the wall.
    const auto hit = level.physics.capsuleCast({0, 1.5f, 0}, {0, 0.5f, 0}, 0.4f, Vec3::forward, 100, ~layerBit(kBallLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    // The wall's face at 9 less the capsule's radius of 0.4.
    EXPECT_NEAR(hit->distance, 8.6f, 5e-3f);
    // The lowest point is 2.0 - 0.4 = 1.6, which clears the wall's top at y 1.
    EXPECT_FALSE(level.physics.capsuleCast({0, 2.5f, 0}, {0, 2.0f, 0}, 0.4f, Vec3::forward, 100));
}

TEST(Overlap, SphereFindsTouchingCollidersOldestFirst) {
    Level level;
    // Reaches z 7.9 and y -0.9, so it stops short of both the wall at 9 and the floor at -1.
    EXPECT_TRUE(level.physics.overlapSphere({0, 0, 7}, 0.9f).empty());
    const auto near = level.physics.overlapSphere({2.5f, 0, 2}, 3.0f);
    ASSERT_EQ(near.size(), 2u);
    // The floor is the nearer of the two, 1 m away against about 2.2 m to the ball's surface.
    // Having the ball first therefore shows creation order, not distance.
    EXPECT_EQ(near[0]->object().name(), "Ball");
    EXPECT_EQ(near[1]->object().name(), "Floor");
    EXPECT_EQ(level.physics.overlapSphere({2.5f, 0, 2}, 3.0f, layerBit(kBallLayer)).size(), 1u);
    // Entirely inside the wall still overlaps it.
    ASSERT_EQ(level.physics.overlapSphere({0, 0, 10}, 0.2f).size(), 1u);
    // At radius 0.5 the sphere stays clear of the floor 1 m below, so the zone is the only thing
    // it can find.
    EXPECT_EQ(level.physics.overlapSphere({0, 0, -5}, 0.5f, kAllLayers, QueryTriggers::Collide).size(), 1u);
    EXPECT_TRUE(level.physics.overlapSphere({0, 0, -5}, 0.5f, kAllLayers, QueryTriggers::Ignore).empty());
}

TEST(Overlap, CheckCapsule) {
    Level level;
    // The lower end reaches -0.3 - 0.4 = -0.7, still above the floor's top at -1; the next capsule
    // gets down to -1.1.
    EXPECT_FALSE(level.physics.checkCapsule({0, -0.3f, 0}, {0, 0.5f, 0}, 0.4f));
    EXPECT_TRUE(level.physics.checkCapsule({0, -0.5f, 0}, {0, 0.5f, 0}, 0.6f));  // reaches the floor
    // Reaches z 9.1, just into the wall, while its lowest point at -0.9 misses the floor.
    EXPECT_TRUE(level.physics.checkCapsule({0, 0, 8.2f}, {0, 0, 8.2f}, 0.9f));    // a sphere: the wall
}

TEST(Raycast, HitReportsTheBodyOfAChildCollider) {
    PhysicsFixture f;
    SceneObject& root = f.object("Crate", {0, 10, 5});
    auto& rb = root.addComponent<Rigidbody>();
    rb.useGravity = false;
    SceneObject& part = f.world.createObject("Lid", &root);
    part.transform().setLocalPosition({0, 0, 0});
    // The lid has a collider but no Rigidbody of its own, so the hit should name the lid as its
    // object and the parent's Rigidbody as its body.
    part.addComponent<BoxCollider>();
    f.physics.syncTransforms();
    const auto hit = f.physics.raycast({0, 10, 0}, Vec3::forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &part);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_NEAR(hit->distance, 4.5f, 2e-3f);
}

}  // namespace
