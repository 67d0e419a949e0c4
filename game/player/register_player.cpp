/*
 * Brings the player subsystem into the engine's registry in one call. registerPlayerTypes has the
 * two halves register their component types, then declares the names of calls and fields that the
 * player uses on other components. Those names come from the shared headers of menus, missions,
 * weapons and enemies and from player_calls.
 */
#include "game/player/register_player.h"

#include <array>

#include "engine/core/call_name.h"
#include "game/enemies/enemy_calls.h"
#include "game/menus/menu_calls.h"
#include "game/missions/main_menu_calls.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"

namespace game {
namespace {

// Every name the player subsystem calls out by, so the content check can list those nothing provides.
void declarePlayerCalls() {
    namespace w = weapon_calls;
    namespace e = enemy_calls;
    namespace p = player_calls;
    // std::array deduces its element type from the entries, so this list can hold only call names
    // and the next one only field names. A new call by name from player code needs an entry here,
    // or the content check cannot report it when nothing provides it.
    static constexpr std::array calls{
        menu_calls::FadeAndLoadLevel, w::pivot::PlayAnim,     w::pivot::PlayJumpAnim, w::pivot::PlayLandAnim,
        w::HealthPickUpItem,          w::AmmoPickUpItem,      e::CommandNPC,          e::MoveFolowingNpcs,
        p::FootstepSfx,
    };
    // Fields read or written by name go here, under the same rule as the calls above.
    static constexpr std::array fields{
        main_menu_calls::useMainMenu,
        w::weapon::canZoom, w::weapon::canJumpZoom, w::weapon::meleeActive, w::weapon::meleeSwingDelay,
        w::weapon::unarmed, w::weapon::shooting, w::weapon::zoomIsBlock, w::weapon::hitCancelsBlock,
        w::weapon::blockDefenseAmt, w::weapon::onlyBlockMelee, w::weapon::blockCoverage, w::weapon::shootStartTime,
        w::weapon::fireRate, w::weapon::showZoomedCrosshair, w::weapon::showAimingCrosshair,
        w::weapon::bulletsPerClip, w::weapon::bulletsToReload, w::weapon::reloadLastStartTime,
        w::weapon::reloadLastTime, w::weapon::lastReload,
        w::sights::zoomMode, w::sights::reloading, w::sights::idleBobAmt, w::sights::swimBobAmt, w::sights::side,
        w::sights::jumpAmt, w::sights::perlinHeight, w::sights::rollReturnSpeed, w::sights::rollReturnSpeedSwim,
        w::sights::sprintStrafeRoll, w::sights::walkStrafeRoll, w::sights::btLookRoll, w::sights::swimLookRoll,
        w::sights::lookRoll,
        w::pivot::deadzoneZooming, w::pivot::deadzoneLooking, w::pivot::swayLeadingMode,
        w::inventory::switching, w::inventory::totalWeapons, w::inventory::maxWeapons,
        w::inventory::offhandThrowActive, w::localSide,
        e::playerIsBehind, e::followOnUse, e::factionNum, e::characterHitPoints,
        p::onTerrain, p::camModeSwitchedTime, p::healthGui, p::worldRecenterTime,
    };
    engine::declareCalls(calls);
    engine::declareFields(fields);
}

}  // namespace

void registerPlayerTypes() {
    // Components do not register themselves: a new player type has to be added to one of these two
    // halves.
    registerVitalsTypes();
    registerMotionTypes();
    declarePlayerCalls();
}

}  // namespace game
