// The radar places markers around the object it follows, turned with its heading, and
// markers can be hidden and removed.
#include <gtest/gtest.h>

#include "engine/kits/minimap.h"
#include "engine/kits/register_kits.h"
#include "engine/render/draw_list_2d.h"
#include "tests/ui/ui_fixture.h"

namespace kitstest {
namespace {

using engine::Vec2;
using engine::Vec3;

// Puts a 200 by 200 pixel radar at the canvas origin with a range of 50 world units. Its centre is
// therefore (100, 100) and one world unit is 2 pixels. One enemy carries the single marker.
class Radar : public testing::Test {
protected:
    Radar() {
        engine::registerKitTypes();
        engine::Canvas& c = f.makeCanvas("Canvas");
        player = &f.world.createObject("FPS Player");
        map = &f.makeBox("Minimap", c.object(), {0, 0}, {200, 200}).addComponent<engine::Minimap>();
        map->target = player;
        map->range = 50;
        enemy = &f.world.createObject("Zombie");
        marker = &enemy->addComponent<engine::MinimapMarker>();
    }
    // The only marker's place on the radar, if it shows.
    bool blip(Vec2& out) {
        // A frame must run first so that the blips follow the transforms just set. The result is
        // false for no blips and also for more than one, and `out` is then left untouched.
        f.frame();
        if (map->blips().size() != 1) return false;
        out = map->blips()[0].position;
        return true;
    }

    uitest::UiFixture f;
    engine::SceneObject* player;
    engine::Minimap* map;
    engine::SceneObject* enemy;
    engine::MinimapMarker* marker;
};

struct BlipCase {
    const char* name;
    float playerYaw;
    Vec3 enemyAt;
    Vec2 expected;  // screen pixels; the radar's centre is (100, 100), its rim 100 away
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const BlipCase& c, std::ostream* out) { *out << c.name; }

// Radar already derives from testing::Test, so only the parameter interface is added. That lets
// the plain TEST_F cases share the same fixture.
class RadarPlacement : public Radar, public testing::WithParamInterface<BlipCase> {};

TEST_P(RadarPlacement, PutsTheMarkerWhereItIsSeenFromThePlayer) {
    const BlipCase& c = GetParam();
    player->transform().setEulerAngles({0, c.playerYaw, 0});
    enemy->transform().setPosition(c.enemyAt);
    Vec2 at;
    ASSERT_TRUE(blip(at));
    EXPECT_NEAR(at.x, c.expected.x, 0.01);
    EXPECT_NEAR(at.y, c.expected.y, 0.01);
}

// An enemy 25 units ahead is half the range away, so it sits 50 pixels from the centre; screen y
// grows downwards, which gives (100, 50). At yaw 90 the player faces +X, so an enemy at x = 25
// lands on that same spot.
const BlipCase blipCases[] = {
    {"AheadIsUp", 0, {0, 0, 25}, {100, 50}},
    {"RightIsRight", 0, {25, 0, 0}, {150, 100}},
    {"HeightIsIgnored", 0, {0, 30, -25}, {100, 150}},
    {"TurnedRightTheEastIsAhead", 90, {25, 0, 0}, {100, 50}},
    {"TurnedAroundTheNorthIsBehind", 180, {0, 0, 25}, {100, 150}},
};
// The returned name becomes part of the test's name, so each case name must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Minimap, RadarPlacement, testing::ValuesIn(blipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Radar, NorthUpWhenNotTurning) {
    map->rotateWithTarget = false;
    // Were the map turning, a player facing east would see the northern enemy at the left, (50,
    // 100). With turning off it stays straight up, at y = 50.
    player->transform().setEulerAngles({0, 90, 0});
    enemy->transform().setPosition({0, 0, 25});
    Vec2 at;
    ASSERT_TRUE(blip(at));
    EXPECT_NEAR(at.y, 50, 0.01);
}

TEST_F(Radar, OutOfRangeIsLeftOffOrHeldAtTheRim) {
    // 80 units is beyond the range of 50. Held at the rim, the marker sits 100 pixels above the
    // centre, at y = 0.
    enemy->transform().setPosition({0, 0, 80});
    Vec2 at;
    EXPECT_FALSE(blip(at));
    marker->clampToEdge = true;
    ASSERT_TRUE(blip(at));
    EXPECT_NEAR(at.y, 0, 0.01);
}

TEST_F(Radar, HiddenMarkersDoNotShow) {
    marker->hideItem();
    Vec2 at;
    EXPECT_FALSE(blip(at));
    marker->showItem();
    EXPECT_TRUE(blip(at));
}

TEST_F(Radar, DestroyingTheItemKeepsTheObject) {
    // The argument true asks for removal without the fade. Only the marker component goes; the
    // enemy object stays alive.
    EXPECT_TRUE(marker->call("DestroyItem", true));
    Vec2 at;
    EXPECT_FALSE(blip(at));
    EXPECT_EQ(enemy->getComponent<engine::MinimapMarker>(), nullptr);
    EXPECT_FALSE(enemy->isDead());
}

TEST_F(Radar, DestroyingSlowlyFadesFirst) {
    // After one frame the marker still shows but is already fainter; the component is gone once
    // the 60 further frames have run.
    marker->destroyItem(false);
    Vec2 at;
    EXPECT_TRUE(blip(at));
    EXPECT_LT(marker->opacity(), 1);
    for (int i = 0; i < 60; ++i) f.frame();
    EXPECT_EQ(enemy->getComponent<engine::MinimapMarker>(), nullptr);
    EXPECT_TRUE(map->blips().empty());
}

TEST_F(Radar, DrawsBackdropCentreAndMarkers) {
    enemy->transform().setPosition({0, 0, 25});
    f.frame();
    engine::DrawList2D list;
    map->canvas()->buildOverlay(list);
    // A 32-segment disc, the centre square and one marker square.
    EXPECT_EQ(list.vertices().size(), 34u + 4u + 4u);
    // Markers are drawn last, over the backdrop and the centre square, so the final vertex belongs
    // to the marker.
    EXPECT_EQ(list.vertices().back().color, marker->color);
    map->hide();
    f.frame();
    engine::DrawList2D hidden;
    map->canvas()->buildOverlay(hidden);
    EXPECT_TRUE(hidden.vertices().empty());
}

TEST_F(Radar, NoTargetShowsNoMarkers) {
    // The enemy and its marker still exist here, but there is no longer a position to measure them
    // from.
    f.world.destroy(*player);
    Vec2 at;
    EXPECT_FALSE(blip(at));
}

}  // namespace
}  // namespace kitstest
