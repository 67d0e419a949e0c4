// Food and drink on the real player: each lowers its need (hunger or thirst) by its amount but
// never below 0 and heals a little up to the maximum; refused, it answers with its refusal sound.
#include <string>

#include "game/weapons/drink_pickup.h"
#include "game/weapons/food_pickup.h"
#include "tests/weapons/pickups_fixture.h"

namespace weapontest {
namespace {

// Runs one test body over a table of food and drink cases, then takes a food tin by way of the
// player's input. Each case sets the player's need and health, calls PickUpItem directly on an
// item in the scene, and checks both values, whether the item is gone and which sound played where
// it lay. The last test looks at the tin and presses the button instead.
enum class Item { Food, Drink };

// With needUsed false the item must be refused even at a need of 40, so the before and after
// values match.
struct RefreshCase {
    std::string name;
    Item item;
    bool needUsed;
    float needBefore, needAfter;
    float healthBefore, healthAfter;
    bool taken;
};

class Refreshment : public PickupScene, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(Refreshment, EasesANeedAndHealsALittle) {
    const RefreshCase& c = GetParam();
    loadAndSettle();
    const bool food = c.item == Item::Food;
    (food ? player->usePlayerHunger : player->usePlayerThirst) = c.needUsed;
    // A reference, so the check after the pickup reads the player's live value.
    float& need = food ? player->hungerPoints : player->thirstPoints;
    need = c.needBefore;
    player->maximumHitPoints = 100;
    player->hitPoints = c.healthBefore;
    engine::SceneObject& item = placed(food ? "Food Tin" : "Water Bottle");
    const engine::Ref<engine::SceneObject> kept(&item);
    // Copied before the pickup, since a taken item is gone by the time the sounds are looked up.
    const engine::Vec3 at = item.transform().position();

    if (food)
        pickup<game::FoodPickup>(item).PickUpItem();
    else
        pickup<game::DrinkPickup>(item).PickUpItem();

    EXPECT_FLOAT_EQ(need, c.needAfter);
    EXPECT_FLOAT_EQ(player->hitPoints, c.healthAfter);
    EXPECT_EQ(!kept, c.taken);
    EXPECT_EQ(soundsAt(at, food ? "pickup_food" : "pickup_drink"), c.taken ? 1 : 0);
    EXPECT_EQ(soundsAt(at, "pickup_refused"), c.taken ? 0 : 1);
}

// The amounts are 15 off the need and 5 health: 10 - 15 stops at 0, and 98 + 5 stops at 100.
// GoogleTest builds test names from each name, so keep them unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refreshment,
    ::testing::Values(
        RefreshCase{"FoodTakesFifteenHungerAndHealsFive", Item::Food, true, 50, 35, 50, 55, true},
        RefreshCase{"FoodAtTenHungerLowersItByTenAndHealsTheLastTwo", Item::Food, true, 10, 0, 98, 100, true},
        RefreshCase{"FoodStaysWhenNotHungry", Item::Food, true, 0, 0, 50, 50, false},
        RefreshCase{"FoodStaysWhenHungerIsNotUsed", Item::Food, false, 40, 40, 50, 50, false},
        RefreshCase{"DrinkTakesFifteenThirstAndHealsFive", Item::Drink, true, 50, 35, 50, 55, true},
        RefreshCase{"DrinkAtTenThirstLowersItByTenAndHealsTheLastTwo", Item::Drink, true, 10, 0, 98, 100, true},
        RefreshCase{"DrinkStaysWhenNotThirsty", Item::Drink, true, 0, 0, 50, 50, false},
        RefreshCase{"DrinkStaysWhenThirstIsNotUsed", Item::Drink, false, 40, 40, 50, 50, false}),
    [](const auto& info) { return info.param.name; });

// Food and drink answer the player's use message, with no argument to take.
TEST_F(PickupScene, FoodIsTakenWithTheUseButton) {
    loadAndSettle();
    player->usePlayerHunger = true;
    player->hungerPoints = 30;
    engine::SceneObject& tin = fresh("props/pickups/food_tin", {0.0f, 1.3f, 1.2f});
    const engine::Ref<engine::SceneObject> kept(&tin);
    lookAt(tin.transform().position());
    EXPECT_TRUE(kept) << "looking alone takes only health and ammunition";
    press("Use");
    run(0.1);
    EXPECT_FALSE(kept);
    EXPECT_FLOAT_EQ(player->hungerPoints, 15);
}

}  // namespace
}  // namespace weapontest
