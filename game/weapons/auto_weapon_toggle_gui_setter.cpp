#include "engine/core/scene_object.h"
#include "game/weapons/player_weapons.h"

namespace game {

void AutoWeaponToggleGUISetter::describe(engine::TypeBuilder<AutoWeaponToggleGUISetter>& t) {
    t.field("PrimaryWeaponLogos", &AutoWeaponToggleGUISetter::PrimaryWeaponLogos)
        .field("SecondaryWeaponLogos", &AutoWeaponToggleGUISetter::SecondaryWeaponLogos)
        .field("MeleeWeaponLogos", &AutoWeaponToggleGUISetter::MeleeWeaponLogos);
}

bool AutoWeaponToggleGUISetter::InitLogos(int, int, int) { return false; }
bool AutoWeaponToggleGUISetter::SetWeaponToggleUI(int, engine::SceneObject*) { return false; }

}  // namespace game
