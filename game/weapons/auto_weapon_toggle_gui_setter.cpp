// The three weapon buttons show the logo of the weapon each one selects.
#include <array>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/weapons/player_weapons.h"

namespace game {
namespace {

constexpr std::size_t kLogoCount = 6;

// The logo child shown for each weapon number; -1 shows none.
constexpr std::array<int, 10> kLogoOfWeapon = {-1, -1, 0, 1, -1, 2, 3, 4, -1, 5};

}  // namespace

void AutoWeaponToggleGUISetter::describe(engine::TypeBuilder<AutoWeaponToggleGUISetter>& t) {
    t.field("PrimaryWeaponLogos", &AutoWeaponToggleGUISetter::PrimaryWeaponLogos)
        .field("SecondaryWeaponLogos", &AutoWeaponToggleGUISetter::SecondaryWeaponLogos)
        .field("MeleeWeaponLogos", &AutoWeaponToggleGUISetter::MeleeWeaponLogos);
}

// Every button is set even when one fails, so one missing container costs only its own logo.
bool AutoWeaponToggleGUISetter::InitLogos(int primary, int secondary, int melee) {
    const bool primarySet = SetWeaponToggleUI(primary, PrimaryWeaponLogos.get());
    const bool secondarySet = SetWeaponToggleUI(secondary, SecondaryWeaponLogos.get());
    const bool meleeSet = SetWeaponToggleUI(melee, MeleeWeaponLogos.get());
    return primarySet && secondarySet && meleeSet;
}

bool AutoWeaponToggleGUISetter::SetWeaponToggleUI(int weapon, engine::SceneObject* container) {
    if (!container) {
        engine::log("UI Toggle Logos Container is null");
        return false;
    }
    engine::SceneObject* logos = container->child(0);
    if (logos)
        for (std::size_t i = 0; i < kLogoCount; ++i)
            if (engine::SceneObject* logo = logos->child(i)) logo->setActive(false);
    if (weapon == weapon_slot::NULL_) {
        // Empty hands: the whole button goes.
        if (engine::SceneObject* button = container->parent()) button->setActive(false);
        return true;
    }
    const bool known = weapon > 0 && weapon < static_cast<int>(kLogoOfWeapon.size());
    const int logo = known ? kLogoOfWeapon[static_cast<std::size_t>(weapon)] : -1;
    if (logo >= 0 && logos)
        if (engine::SceneObject* shown = logos->child(static_cast<std::size_t>(logo))) shown->setActive(true);
    return true;
}

}  // namespace game
