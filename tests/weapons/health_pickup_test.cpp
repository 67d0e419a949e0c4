// The health kit on the real player: it heals a hurt player, stays at full health and whenever
// healing would give nothing, and takes its minimap icon with it.
#include <string>

#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "game/weapons/health_pickup.h"
#include "tests/weapons/pickups_fixture.h"

namespace weapontest {
namespace {

struct HealthCase {
    std::string name;
    float before;
    float after;
    bool taken;
};

class HealthKit : public PickupScene, public ::testing::WithParamInterface<HealthCase> {};

// On easy the maximum is 500, and healing stops at 300 without taking away health above it.
TEST_P(HealthKit, HealsUnlessThereIsNothingToHeal) {
    const HealthCase& c = GetParam();
    loadAndSettle();
    ASSERT_EQ(player->maximumHitPoints, 500.0f);
    player->hitPoints = c.before;
    engine::SceneObject& kit = placed("First Aid Kit");
    const engine::Ref<engine::SceneObject> kept(&kit);
    const engine::Vec3 at = kit.transform().position();

    pickup<game::HealthPickup>(kit).PickUpItem(&player->object());

    EXPECT_FLOAT_EQ(player->hitPoints, c.after);
    EXPECT_EQ(!kept, c.taken);
    EXPECT_EQ(soundsAt(at, "pickup_health"), c.taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthKit,
                         ::testing::Values(HealthCase{"HealsItsTwentyFive", 100, 125, true},
                                           HealthCase{"StopsAtTheHealingCeiling", 290, 300, true},
                                           HealthCase{"StaysWhenHealingWouldGiveNothing", 470, 470, false},
                                           HealthCase{"StaysAtFullHealth", 500, 500, false},
                                           HealthCase{"StaysForTheDead", 0, 0, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PickupScene, ATakenKitTakesItsMinimapIconAfterASecond) {
    loadAndSettle();
    player->hitPoints = 100;
    engine::SceneObject& kit = placed("Health Kit");
    engine::SceneObject& iconObject = world().createObject("Kit Icon");
    auto& icon = iconObject.addComponent<engine::MinimapMarker>();
    const engine::Ref<engine::SceneObject> iconKept(&iconObject);
    pickup<game::HealthPickup>(kit).MMIcon = &icon;

    pickup<game::HealthPickup>(kit).PickUpItem(&player->object());
    EXPECT_TRUE(icon.isHidden());
    run(0.9);
    EXPECT_TRUE(iconKept);
    run(0.2);
    EXPECT_FALSE(iconKept);
}

}  // namespace
}  // namespace weapontest
