// The weapon buttons' logos: which child each weapon number lights, and a missing button.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/weapons/player_weapons.h"

namespace weapontest {
namespace {

// A heads-up button: its logo container, whose first child holds the six logos.
struct Button {
    // The world owns these objects; the struct just points at them.
    engine::SceneObject* button;
    engine::SceneObject* container;
    std::array<engine::SceneObject*, 6> logos;
};

// Builds bare buttons in an otherwise small world, passes their containers to the setter and reads
// which logo is left active. No scene or canvas is loaded, so the number-to-logo mapping is tested
// by itself.
class WeaponLogos : public ::testing::Test {
protected:
    Button makeButton(const std::string& name) {
        Button b{};
        b.button = &world.createObject(name);
        b.container = &world.createObject(name + " Logos", b.button);
        engine::SceneObject& row = world.createObject("Row", b.container);
        for (std::size_t i = 0; i < b.logos.size(); ++i) {
            b.logos[i] = &world.createObject("Logo " + std::to_string(i), &row);
            // Logos 0, 2 and 4 start lit, so the setter has to switch the others off as well as
            // light the right one.
            b.logos[i]->setActive(i % 2 == 0);  // left over from the last mission
        }
        return b;
    }
    static std::optional<std::size_t> shownLogo(const Button& b) {
        // Stays empty when no logo is lit, which is a valid result for some weapon numbers.
        std::optional<std::size_t> shown;
        for (std::size_t i = 0; i < b.logos.size(); ++i)
            if (b.logos[i]->activeSelf()) {
                EXPECT_FALSE(shown) << "two logos at once";
                shown = i;
            }
        return shown;
    }

    // Declared ahead of the world, so it captures from before the world exists until after it is
    // destroyed.
    engine::LogCapture log;
    engine::World world;
    game::AutoWeaponToggleGUISetter& setter =
        world.createObject("Canvas_Main").addComponent<game::AutoWeaponToggleGUISetter>();
};

TEST_F(WeaponLogos, EachWeaponLightsItsOwnLogoAndEmptyHandsHideTheButton) {
    struct Case {
        int weapon;
        std::optional<std::size_t> logo;
        bool buttonShown;
    };
    // Numbers and logo positions do not run in step: 3 lights logo 1, but 5 lights logo 2, because
    // 4 has none. 1, 4 and 8 leave the button visible without a logo, while 0 hides the button
    // itself.
    const Case cases[] = {{0, {}, false}, {1, {}, true}, {2, 0, true}, {3, 1, true}, {4, {}, true},
                          {5, 2, true},   {6, 3, true},  {7, 4, true}, {8, {}, true}, {9, 5, true}};
    for (const Case& c : cases) {
        // A new button for each number, so the one hidden for 0 does not affect the next case.
        const Button b = makeButton("Button " + std::to_string(c.weapon));
        EXPECT_TRUE(setter.SetWeaponToggleUI(c.weapon, b.container));
        EXPECT_EQ(shownLogo(b), c.logo) << "weapon " << c.weapon;
        EXPECT_EQ(b.button->activeSelf(), c.buttonShown) << "weapon " << c.weapon;
    }
}

TEST_F(WeaponLogos, InitLogosSetsAllThreeAndSaysSo) {
    const Button primary = makeButton("Primary"), secondary = makeButton("Secondary"), melee = makeButton("Melee");
    setter.PrimaryWeaponLogos = primary.container;
    setter.SecondaryWeaponLogos = secondary.container;
    setter.MeleeWeaponLogos = melee.container;
    // The arguments are primary, secondary and melee, in that order: 3 lights logo 1, 7 logo 4 and
    // 9 logo 5.
    EXPECT_TRUE(setter.InitLogos(3, 7, 9));
    EXPECT_EQ(shownLogo(primary), 1u);
    EXPECT_EQ(shownLogo(secondary), 4u);
    EXPECT_EQ(shownLogo(melee), 5u);
    EXPECT_FALSE(log.contains("UI Toggle Logos Container is null"));
}

// A missing button is reported, the others are still set, and the whole is not called a success.
TEST_F(WeaponLogos, AMissingContainerIsLoggedAndInitLogosFails) {
    const Button primary = makeButton("Primary"), melee = makeButton("Melee");
    // The secondary container stays unset on purpose. Its number 7 is still passed, so the null
    // container alone causes the failure.
    setter.PrimaryWeaponLogos = primary.container;
    setter.MeleeWeaponLogos = melee.container;
    EXPECT_FALSE(setter.InitLogos(2, 7, 9));
    EXPECT_EQ(log.count("UI Toggle Logos Container is null"), 1u);
    EXPECT_EQ(shownLogo(primary), 0u);
    // Melee is the last argument, so this shows that the missing secondary button did not end the
    // work early.
    EXPECT_EQ(shownLogo(melee), 5u);
}

}  // namespace
}  // namespace weapontest
