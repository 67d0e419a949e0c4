// The player's arsenal: the mission loadout, the per-frame input (grenade display, off-hand
// throw, drops, cycling, direct select), the timed switch sequence and dropping.
#include "game/weapons/player_weapons.h"

#include <string>
#include <string_view>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/missions/gp_manager.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/weapon_behavior.h"

namespace game {
namespace {

// Sets the object itself and then recurses into its children, so the whole tree ends up on one
// layer.
void setLayerOnTree(engine::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (engine::SceneObject* child : object.children()) setLayerOnTree(*child, layer);
}

using engine::Vec3;

constexpr float kSwitchBlock = 0.87f;         // input stays blocked this long after a switch starts
constexpr float kOffhandReturnHeadStart = 0.5f;  // a switch that ends a throw blocks for 0.37 s
constexpr float kSprintSwitchBlock = 0.44f;
constexpr float kGrenadeDisplayHold = 2.0f;
constexpr float kGrenadeDisplayTime = 1.0f;
// Game seconds between lowering the old weapon and drawing the new one. It is shorter than
// kSwitchBlock, so an ordinary switch draws at 0.2 s while input stays blocked until 0.87 s.
constexpr float kPutAwayTime = 0.2f;
constexpr float kInputDelay = 2.0f;            // level time before the player's input counts
constexpr float kSwitchSoundDelay = 1.0f;      // level time before a switch is heard
// Both offsets go into the sights' switchMove while the old weapon is put away, and drawWeapon
// sets it back to 0. The larger one is for weapons marked verticalWeapon.
constexpr float kLowerGun = -0.4f;
constexpr float kLowerVerticalGun = -1.2f;
constexpr int kDarkAmmo = 900;
constexpr float kDropOffset = 0.25f;
constexpr float kDropSpin = 7.0f;
// So short a fade that the sprint clip takes over practically at once.
constexpr float kInstantFade = 0.00025f;
constexpr int kLoopingSource = 1;  // the holder's source that carries the weapons' looping sounds

constexpr std::string_view kSelectWeapon = "SelectWeapon";
constexpr std::string_view kDisplayGrenadeSwitch = "DisplayGrenadeSwitch";
constexpr std::string_view kReload = "Reload";
constexpr std::string_view kNeutral = "Neutral";
constexpr std::string_view kCameraSwitch = "CameraSwitch";

std::string_view sprintClip(const WeaponBehavior& weapon) {
    return weapon.PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
}

engine::ClipPlayer* clipPlayerOf(const engine::SceneObject* object) {
    return object ? object->getComponent<engine::ClipPlayer>() : nullptr;
}

void setRendererEnabled(const engine::SceneObject* object, bool enabled) {
    if (!object) return;
    if (auto* renderer = object->getComponent<engine::MeshRenderer>()) renderer->setEnabled(enabled);
}

// Moves a clip's play head; a missing player or clip skips it.
engine::ClipState* clipState(engine::ClipPlayer* player, std::string_view clip) {
    return player ? player->state(clip) : nullptr;
}

// How hard a dropped weapon is thrown, from the forward input.
float dropStrength(float inputY, bool dead) {
    // A dead player's weapon gets 4 with forward input and 2 otherwise, backward input included. A
    // living player throws with 8 forward, 4 standing still and 2 backward.
    if (dead) return inputY > 0 ? 4.0f : 2.0f;
    if (inputY > 0) return 8.0f;
    return inputY < 0 ? 2.0f : 4.0f;
}

float randomSign() { return engine::globalRandom().value() > 0.5f ? 1.0f : -1.0f; }

}  // namespace

// Levels outside 1 to 9 keep the defaults of MissionLoadout. Level 1 replaces only the primary,
// and levels 2 to 9 replace primary and secondary but hand the default melee through. Level 7, for
// example, gives AK47, SHOTGUN and the default melee.
MissionLoadout missionLoadout(int levelNo, bool darkLevel) {
    MissionLoadout loadout;
    if (levelNo == 1) {
        loadout.primary = weapon_slot::M9;
    } else if (levelNo >= 2 && levelNo <= 5) {
        loadout = {weapon_slot::MP5, weapon_slot::SHOTGUN, loadout.melee};
    } else if (levelNo == 6 || levelNo == 7) {
        loadout = {weapon_slot::AK47, weapon_slot::SHOTGUN, loadout.melee};
    } else if (levelNo == 8 || levelNo == 9) {
        loadout = {weapon_slot::M4, weapon_slot::SHOTGUN, loadout.melee};
    }
    // Comes after the level choice, so a dark level overrides the melee whatever the level number.
    if (darkLevel) loadout.melee = weapon_slot::NULL_;
    return loadout;
}

void PlayerWeapons::describe(engine::TypeBuilder<PlayerWeapons>& t) {
    t.order(10)
        .field("weaponOrder", &PlayerWeapons::weaponOrder)
        .field("weaponBehaviors", &PlayerWeapons::weaponBehaviors)
        .field("grenadeOrder", &PlayerWeapons::grenadeOrder)
        .field("firstWeapon", &PlayerWeapons::firstWeapon)
        .field("maxWeapons", &PlayerWeapons::maxWeapons)
        .field("backupWeapon", &PlayerWeapons::backupWeapon)
        .field("grenadeWeapon", &PlayerWeapons::grenadeWeapon)
        .field("totalWeapons", &PlayerWeapons::totalWeapons)
        .field("currentWeapon", &PlayerWeapons::currentWeapon)
        .field("currentGrenade", &PlayerWeapons::currentGrenade)
        .field("meleeWeaponIdx", &PlayerWeapons::meleeWeaponIdx)
        .field("primaryWeaponIdx", &PlayerWeapons::primaryWeaponIdx)
        .field("secondaryWeaponIdx", &PlayerWeapons::secondaryWeaponIdx)
        .field("switchTime", &PlayerWeapons::switchTime)
        .field("sprintSwitchTime", &PlayerWeapons::sprintSwitchTime)
        .field("switching", &PlayerWeapons::switching)
        .field("sprintSwitching", &PlayerWeapons::sprintSwitching)
        .field("displayingGrenade", &PlayerWeapons::displayingGrenade)
        .field("grenDisplayTime", &PlayerWeapons::grenDisplayTime)
        .field("dropWeapon", &PlayerWeapons::dropWeapon)
        .field("deadDropped", &PlayerWeapons::deadDropped)
        .field("finishedDeadDrop", &PlayerWeapons::finishedDeadDrop)
        .field("pullGrenadeState", &PlayerWeapons::pullGrenadeState)
        .field("grenadeThrownState", &PlayerWeapons::grenadeThrownState)
        .field("offhandThrowActive", &PlayerWeapons::offhandThrowActive)
        .field("prevWepToGrenIndex", &PlayerWeapons::prevWepToGrenIndex)
        .field("changesnd", &PlayerWeapons::changesnd)
        .field("aSources", &PlayerWeapons::aSources)
        .field("aSource", &PlayerWeapons::aSource)
        .field("audioPaused", &PlayerWeapons::audioPaused)
        .field("ammoGuiObjInstance", &PlayerWeapons::ammoGuiObjInstance)
        .field("sunLightObj", &PlayerWeapons::sunLightObj)
        .field("shadeColor", &PlayerWeapons::shadeColor)
        .field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor)
        .field("shellParentTime", &PlayerWeapons::shellParentTime)
        .field("shellDzParentTime", &PlayerWeapons::shellDzParentTime)
        .field("shellBtParentTime", &PlayerWeapons::shellBtParentTime)
        .field("GrenadeWeaponBehaviorComponent", &PlayerWeapons::GrenadeWeaponBehaviorComponent)
        .field("CurrentWeaponBehaviorComponent", &PlayerWeapons::CurrentWeaponBehaviorComponent)
        .field("playerObj", &PlayerWeapons::playerObj)
        .field("cameraObj", &PlayerWeapons::cameraObj)
        .field("InputComponent", &PlayerWeapons::InputComponent)
        .field("FPSWalkerComponent", &PlayerWeapons::FPSWalkerComponent)
        .field("FPSPlayerComponent", &PlayerWeapons::FPSPlayerComponent)
        .field("IronsightsComponent", &PlayerWeapons::IronsightsComponent)
        .field("CameraControlComponent", &PlayerWeapons::CameraControlComponent)
        .field("WeaponMeshAnimationComponent", &PlayerWeapons::WeaponMeshAnimationComponent)
        .field("WeaponObjAnimationComponent", &PlayerWeapons::WeaponObjAnimationComponent)
        .field("CurWeaponObjAnimationComponent", &PlayerWeapons::CurWeaponObjAnimationComponent)
        .field("CameraAnimationComponent", &PlayerWeapons::CameraAnimationComponent)
        .field("mainCamTransform", &PlayerWeapons::mainCamTransform)
        .field("Ob_GPmanaer", &PlayerWeapons::Ob_GPmanaer)
        .operation("DropWeapon", &PlayerWeapons::DropWeapon)
        .operation("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons)
        .operation("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
}

// ---- Creation.

void PlayerWeapons::onCreate() {
    // The order of these steps matters: the loadout is granted before the first switch, because
    // switchRefused turns down a weapon that is not held, and the references are found before the
    // switch needs them.
    const MissionLoadout loadout = missionLoadout(PlayerPref::LevelNo, PlayerPref::IsDarkLevel);
    secondaryWeaponIdx = loadout.secondary;
    meleeWeaponIdx = loadout.melee;
    primaryWeaponIdx = loadout.primary;
    if (auto* logos = world().findComponent<AutoWeaponToggleGUISetter>(true))
        logos->InitLogos(primaryWeaponIdx, secondaryWeaponIdx, meleeWeaponIdx);
    firstWeapon = primaryWeaponIdx;
    PlayerPref::CurrentGunIndex = primaryWeaponIdx;
    grantLoadout(loadout);
    findReferences();
    if (const krelplayer* player = FPSPlayerComponent.get(); player && !player->ammoGuiObj.empty()) {
        if (engine::SceneObject* widget = world().instantiate(player->ammoGuiObj.name)) {
            widget->transform().setPositionAndRotation(Vec3{}, transform().rotation());
            ammoGuiObjInstance = widget;
        }
    }
    // Each weapon learns its own index in weaponOrder. This has to precede the grenade setup
    // below, which reads grenadeWeapon from that number.
    for (std::size_t i = 0; i < weaponOrder.size(); ++i)
        if (WeaponBehavior* weapon = weaponAt(static_cast<int>(i))) weapon->weaponNumber = static_cast<int>(i);
    currentGrenade = 0;
    GrenadeWeaponBehaviorComponent = grenadeOrder.empty() || !grenadeOrder[0]
                                         ? nullptr
                                         : grenadeOrder[0]->getComponent<WeaponBehavior>();
    if (const WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.get()) grenadeWeapon = grenade->weaponNumber;
    const WeaponBehavior* first = weaponAt(firstWeapon);
    // Falls back to slot 0, the one slot that switchRefused accepts without haveWeapon.
    startSelectWeapon(first && first->haveWeapon ? firstWeapon : 0, false, false);
    // Done before the count, so the backup is left out of totalWeapons. DropWeapon relies on that:
    // a total of 0 is what sends the player to the backup.
    if (WeaponBehavior* backup = weaponAt(backupWeapon)) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    }
    UpdateTotalWeapons();
    findSun();
    // The check is needed because writeSharedCurrentWeapon uses the entry without testing it.
    if (weaponAt(currentWeapon)) writeSharedCurrentWeapon(currentWeapon);
    if (PlayerPref::is_apply_chang)
        if (const engine::SceneObject* manager = world().find("GP_Manager"))
            Ob_GPmanaer = manager->getComponent<GP_manager>();
}

// A dark mission gives the primary a deep reserve and both guns their flashlights. The grenade
// slot comes with the player's stock of grenades, so they can be thrown.
void PlayerWeapons::grantLoadout(const MissionLoadout& loadout) {
    WeaponBehavior* primary = weaponAt(loadout.primary);
    WeaponBehavior* secondary = weaponAt(loadout.secondary);
    WeaponBehavior* melee = weaponAt(loadout.melee);
    if (primary) primary->haveWeapon = true;
    if (melee) melee->haveWeapon = true;
    if (PlayerPref::IsDarkLevel) {
        // The maximum rises together with the ammo, so the 900 rounds do not exceed the weapon's
        // own limit.
        if (primary) primary->maxAmmo = primary->ammo = kDarkAmmo;
        for (WeaponBehavior* lit : {primary, secondary})
            if (lit) lit->useLight = lit->lightOn = true;
        if (secondary) secondary->haveWeapon = true;
    } else if (secondary && loadout.secondary != 0) {
        // Outside dark missions a secondary of 0 stands for no secondary, so slot 0 is not granted
        // here.
        secondary->haveWeapon = true;
    }
    // Each grenade entry receives the whole stock, not a share: with a stock of 3 and two entries,
    // both hold 3. With no stock the entries stay as they are.
    if (PlayerPref::TotalGrenade > 0)
        for (const ObjectRef& entry : grenadeOrder)
            if (WeaponBehavior* grenade = entry ? entry->getComponent<WeaponBehavior>() : nullptr) {
                grenade->haveWeapon = true;
                grenade->ammo = PlayerPref::TotalGrenade;
            }
}

void PlayerWeapons::findReferences() {
    myTransform = &transform();
    // The main camera replaces any earlier reference; the search by name is only the fallback. For
    // cameraObj and playerObj it is the other way round: a reference that is already set is kept.
    if (const engine::Camera* camera = engine::Camera::main(world())) mainCamTransform = &camera->object();
    if (!mainCamTransform) mainCamTransform = world().find("Main Camera");
    if (!cameraObj) cameraObj = mainCamTransform;
    if (!playerObj) playerObj = world().find("FPS Player");
    if (const engine::SceneObject* player = playerObj.get()) {
        InputComponent = player->getComponent<InputControl>();
        FPSWalkerComponent = player->getComponent<krelRigidBodyWalker>();
        FPSPlayerComponent = player->getComponent<krelplayer>();
        IronsightsComponent = player->getComponent<Ironsights>();
    }
    if (const engine::SceneObject* camera = cameraObj.get()) CameraControlComponent = camera->getComponent<CameraControl>();
    // Set before anything is drawn, so that the opening switch already has a weapon to take its
    // animation players from.
    CurrentWeaponBehaviorComponent = weaponAt(firstWeapon);
    // Both lists are rebuilt from the objects, replacing what they held. The order of aSources
    // counts, since loopingSource picks its entry by index.
    weaponBehaviors.clear();
    for (WeaponBehavior* weapon : object().getComponentsInChildren<WeaponBehavior>(true)) weaponBehaviors.emplace_back(weapon);
    aSources.clear();
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) aSources.emplace_back(source);
    if (engine::SceneObject* player = playerObj.get()) {
        // The switch sound gets a source of its own on the player, apart from the holder's
        // sources, so playing it does not cut into the looping sounds. A spatial blend of 0 keeps
        // it free of position.
        engine::AudioSource& source = player->addComponent<engine::AudioSource>();
        source.spatialBlend = 0;
        source.playOnAwake = false;
        aSource = &source;
    }
}

// A sun that is already set is kept. Otherwise the first directional light that is active in the
// scene is taken, and with none the reference stays empty.
void PlayerWeapons::findSun() {
    if (sunLightObj) return;
    for (const engine::Light* light : world().findComponents<engine::Light>())
        if (light->lightType == engine::LightType::Directional && light->object().activeInHierarchy()) {
            sunLightObj = &light->object();
            return;
        }
}

// ---- Every frame.

void PlayerWeapons::onUpdate() {
    // The throw bookkeeping comes before the input, so a finished or broken-off throw has released
    // its pull before a new switch is asked for. The timers follow the input, so a switch stamped
    // in this frame already shows in `switching` at its end.
    returnFromGrenade();
    endPullWhileHidden();
    if (inputAllowed()) handleInput();
    updateTimers();
    pauseLoopingAudio();
}

// The weapons are parked at the holder, and the holder is not under the camera: it takes the
// view's whole pose once everything has moved.
void PlayerWeapons::onLateUpdate() {
    if (const engine::SceneObject* camera = mainCamTransform.get())
        transform().setPositionAndRotation(camera->transform().position(), camera->transform().rotation());
}

void PlayerWeapons::returnFromGrenade() {
    if (!grenadeThrownState) return;
    // Cleared before the return starts, so the return can never be refused by its own pull.
    pullGrenadeState = grenadeThrownState = false;
    offhandThrowActive = false;
    // An empty grenade lowers itself until the walker's next step: the return waits for that.
    if (weaponHidden()) {
        // endPullWhileHidden pays this debt in the first frame in which the weapon is no longer
        // hidden.
        returnOwed_ = true;
        return;
    }
    startSelectWeapon(prevWepToGrenIndex, false, true);
}

// Climbing or swimming in the middle of a pull: the grenade cannot be thrown, and a pull left
// standing would refuse every later switch. The previous weapon comes back once in view.
void PlayerWeapons::endPullWhileHidden() {
    const bool hidden = weaponHidden();
    if (hidden && (pullGrenadeState || offhandThrowActive)) {
        pullGrenadeState = offhandThrowActive = false;
        returnOwed_ = true;
    }
    // The return has to wait for this moment, because switchRefused turns down every switch while
    // the weapon is hidden. The debt is cleared first, so the return starts only once.
    if (!hidden && returnOwed_) {
        returnOwed_ = false;
        startSelectWeapon(prevWepToGrenIndex, false, true);
    }
}

bool PlayerWeapons::weaponHidden() const {
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    return walker && walker->hideWeapon;
}

// Guards handleInput: it returns true only with both an InputComponent and a walker, which is why
// the input methods use the two without checking them.
bool PlayerWeapons::inputAllowed() const {
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!InputComponent || !walker || levelTime() <= kInputDelay || timeScale() <= 0) return false;
    // Sprinting blocks the input only in the air; on the ground, or without a sprint, this test
    // passes. A switch still inside its blocked time also stops here.
    if (!(walker->grounded || !walker->sprintActive) || switching) return false;
    const WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    const krelplayer* player = FPSPlayerComponent.get();
    // Shooting holds the input back only while the player is alive. With hitPoints below 1 it
    // passes, so that handleDrops can still carry out the death drop.
    if (current && current->shooting && player && player->hitPoints >= 1) return false;
    return !walker->holdingObject;
}

void PlayerWeapons::handleInput() {
    if (InputComponent->selectGrenPress && !displayingGrenade) selectGrenade();
    startOffhandThrow();
    // Placed after the two grenade steps, so a sprint switch holds back only drops, cycling and
    // direct selection.
    if (sprintSwitching) return;
    handleDrops();
    cycleWeapons();
    selectDirectly();
}

void PlayerWeapons::selectGrenade() {
    // An entry is armed when it carries a weapon that is held and has ammo. Indexes past the end
    // and empty entries count as unarmed, but a negative index must not be passed.
    const auto armed = [this](int entry) {
        const WeaponBehavior* grenade =
            entry < static_cast<int>(grenadeOrder.size()) && grenadeOrder[entry]
                ? grenadeOrder[entry]->getComponent<WeaponBehavior>()
                : nullptr;
        return grenade && grenade->haveWeapon && grenade->ammo > 0;
    };
    // Tries one candidate: the next entry or, past the end, entry 0. With three entries and
    // currentGrenade at 2, next is 3, so entry 0 is tried. An unarmed candidate leaves
    // currentGrenade where it is.
    const int next = currentGrenade + 1;
    if (next >= static_cast<int>(grenadeOrder.size())) {
        if (armed(0)) currentGrenade = 0;
    } else if (armed(next)) {
        currentGrenade = next;
    }
    if (currentGrenade >= static_cast<int>(grenadeOrder.size()) || !grenadeOrder[currentGrenade]) return;
    GrenadeWeaponBehaviorComponent = grenadeOrder[currentGrenade]->getComponent<WeaponBehavior>();
    // Asked again, because currentGrenade may have stayed on an entry that has run out. Passing
    // also proves that the component fetched above is not null.
    if (!armed(currentGrenade)) return;
    grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
    // Saved before the switch, because drawWeapon overwrites currentWeapon and the way back would
    // be lost.
    prevWepToGrenIndex = currentWeapon;
    // Stays set for 2 s, while DisplayGrenadeSwitch returns to the old weapon after 1 s. The
    // return therefore falls inside the display as well, and both switches go without the switch
    // sound.
    displayingGrenade = true;
    grenDisplayTime = now();
    startSelectWeapon(grenadeWeapon, true, false);
    startSequence(DisplayGrenadeSwitch(), kDisplayGrenadeSwitch);
}

// Only a throw whose switch will be taken starts: the grenade is spent from the saved stock at
// once, and a pull that never draws the grenade would lock every later switch.
void PlayerWeapons::startOffhandThrow() {
    const WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.get();
    if (!grenade || currentWeapon == grenadeWeapon || grenade->ammo <= 0 || displayingGrenade) return;
    if (!InputComponent->grenadeHold || pullGrenadeState) return;
    // deadDropped is tested separately because switchRefused does not look at it. After the death
    // drop just one switch is let through, and a throw must not use it up.
    if (deadDropped || switchRefused(grenadeWeapon, true)) return;
    if (WeaponBehavior* current = CurrentWeaponBehaviorComponent.get()) {
        // Resets the hold-and-release firing of the weapon in hand, so no half-finished pull stays
        // on it while the grenade is out.
        current->fireOnReleaseState = false;
        current->pullAnimState = false;
        current->releaseAnimState = false;
        current->fireHoldTimer = 0;
        current->fireHoldMult = 0;
    }
    // Raised before the switch starts, so that playSwitchSoundAndCamera sees it and leaves out the
    // switch sound.
    offhandThrowActive = true;
    prevWepToGrenIndex = currentWeapon;
    startSelectWeapon(grenadeWeapon, true, false);
    // Raised only after the switch has been started: while a pull stands, switchRefused turns down
    // every switch, the grenade's own included.
    pullGrenadeState = true;
    grenadeThrownState = false;
    if (GP_manager* manager = Ob_GPmanaer.get()) manager->usegarnade();
}

void PlayerWeapons::handleDrops() {
    const InputControl& input = *InputComponent;
    const krelRigidBodyWalker& walker = *FPSWalkerComponent;
    WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    // Not while hidden: the switch that follows would be refused and the dropped weapon stay drawn.
    if ((input.dropPress || input.xboxDpadDownPress) && currentWeapon != 0 && !pullGrenadeState &&
        !walker.sprintActive && !walker.hideWeapon && current && current->droppable && !current->dropWillDupe)
        DropWeapon(currentWeapon);
    const krelplayer* player = FPSPlayerComponent.get();
    if (player && player->hitPoints < 1 && !deadDropped) {
        if (current) {
            current->droppable = true;
            setRendererEnabled(current->muzzleFlash.get(), false);
        }
        // Set before the call, because DropWeapon reads it for the throw strength and for the move
        // to slot 0. It also keeps the death drop from repeating in later frames.
        deadDropped = true;
        DropWeapon(currentWeapon);
    }
}

void PlayerWeapons::cycleWeapons() {
    const InputControl& input = *InputComponent;
    const CameraControl* camera = CameraControlComponent.get();
    if ((camera && camera->thirdPersonActive) || timeScale() <= 0) return;
    // A value of -1 means no switch. Previous wins when both directions are pressed, and a pending
    // dropWeapon acts like a press of next, which moves the player on after a drop as long as
    // weapons are left.
    int target = -1;
    if (input.mouseWheel < 0 || input.selectPrevPress || input.xboxDpadLeftPress)
        target = previousWeapon();
    else if (input.mouseWheel > 0 || input.selectNextPress || input.xboxDpadRightPress ||
             (dropWeapon && totalWeapons != 0))
        target = nextWeapon();
    if (target >= 0) startSelectWeapon(target, false, false);
}

// The heads-up buttons leave their flag set (a toggle stays on), so the inventory takes each
// press once it has read it; otherwise a slot would be drawn again after every cycle away.
void PlayerWeapons::selectDirectly() {
    InputControl& input = *InputComponent;
    const int entries = static_cast<int>(weaponOrder.size());
    // entriesNeeded is the shortest weaponOrder for which the button counts: with 3 entries the
    // first two buttons work and the third is ignored.
    struct Button {
        bool pressed;
        int slot;
        int entriesNeeded;
    };
    // The presses are copied into the table here, before the next statement clears the flags.
    const Button buttons[] = {{input.selectWeap1Press, meleeWeaponIdx, 2},
                              {input.selectWeap2Press, primaryWeaponIdx, 3},
                              {input.selectWeap3Press, secondaryWeaponIdx, 4}};
    input.selectWeap1Press = input.selectWeap2Press = input.selectWeap3Press = false;
    for (const Button& button : buttons) {
        if (!button.pressed || entries < button.entriesNeeded) continue;
        const WeaponBehavior* weapon = weaponAt(button.slot);
        if (button.slot != currentWeapon && weapon && weapon->haveWeapon) startSelectWeapon(button.slot, false, false);
        // The first pressed button with enough entries ends the search even when its weapon is not
        // held or already in hand, so one frame starts at most one direct switch.
        return;
    }
}

void PlayerWeapons::updateTimers() {
    const float t = now();
    // Derived from the time stamp instead of being switched on and off. A switch stamped at 10 s
    // blocks until 10.87 s; a stamp set back by 0.5 s, as after a throw, blocks until 10.37 s.
    switching = t < switchTime + kSwitchBlock;
    if (t > grenDisplayTime + kGrenadeDisplayHold) displayingGrenade = false;
    sprintSwitching = t < sprintSwitchTime + kSprintSwitchBlock;
}

void PlayerWeapons::pauseLoopingAudio() {
    engine::AudioSource* source = loopingSource();
    if (!source) return;
    // audioPaused records that the pause was made here, so only a source halted by this method is
    // resumed, and a sound that was silent before the pause stays silent.
    if (timeScale() <= 0 && source->isPlaying() && !audioPaused) {
        source->pause();
        audioPaused = true;
    } else if (timeScale() > 0 && audioPaused) {
        source->unPause();
        audioPaused = false;
    }
}

// ---- Choosing a weapon.

bool PlayerWeapons::selectable(int weapon, bool skipBackup) const {
    const WeaponBehavior* w = weaponAt(weapon);
    // The weapon in hand is never selectable, which lets the searches below start at currentWeapon
    // itself without finding it again.
    return w && w->haveWeapon && w->cycleSelect && weapon != currentWeapon && !(skipBackup && weapon == backupWeapon);
}

int PlayerWeapons::highestSelectable() const {
    for (int i = static_cast<int>(weaponOrder.size()) - 1; i >= 0; --i)
        if (selectable(i, false)) return i;
    return -1;
}

int PlayerWeapons::lowestSelectableBelowLast(bool skipBackup) const {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()) - 1; ++i)
        if (selectable(i, skipBackup)) return i;
    return -1;
}

// Searches downward from the weapon in hand and then wraps to the highest selectable slot. With
// slots 1, 3 and 5 selectable apart from the one in hand, slot 3 leads to 1 and slot 1 leads to 5.
// From slot 0 it wraps at once.
int PlayerWeapons::previousWeapon() const {
    if (currentWeapon != 0)
        for (int i = currentWeapon; i >= 0; --i)
            if (selectable(i, false)) return i;
    return highestSelectable();
}

// Just after a drop the backup weapon is passed over, so the player moves on to a real weapon.
int PlayerWeapons::nextWeapon() const {
    const int last = static_cast<int>(weaponOrder.size()) - 1;
    // Searches upward to the last entry; the clamp starts a negative currentWeapon at slot 0.
    if (currentWeapon < last)
        for (int i = std::max(currentWeapon, 0); i <= last; ++i)
            if (selectable(i, dropWeapon)) return i;
    // The wrap may leave out the last entry: either the loop above has already tested it, or it is
    // the weapon in hand.
    return lowestSelectableBelowLast(dropWeapon);
}

// ---- The switch sequence.

void PlayerWeapons::startSelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    // Every switch of this class passes through here, so refusal, blocked time and the shared
    // current weapon are handled in one sequence.
    startSequence(SelectWeapon(index, isOffhandThrow, endOffhandThrow), kSelectWeapon);
}

// Accepts any index: one out of range, an empty entry and an object without a WeaponBehavior all
// give null, and callers test for that alone.
WeaponBehavior* PlayerWeapons::weaponAt(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
    const engine::SceneObject* weapon = weaponOrder[static_cast<std::size_t>(index)].get();
    return weapon ? weapon->getComponent<WeaponBehavior>() : nullptr;
}

bool PlayerWeapons::switchRefused(int index, bool isOffhandThrow) const {
    const WeaponBehavior* target = weaponAt(index);
    if (!target) return true;
    // Slot 0 is exempt because SelectWeapon takes its haveWeapon away on every switch to another
    // slot; without the exemption there would be no way back to it.
    if (!target->haveWeapon && index != 0) return true;
    // A throw or grenade display may draw a weapon that cycling leaves out, so grenades can be
    // kept out of the cycle.
    if (!target->cycleSelect && !isOffhandThrow) return true;
    return weaponHidden() || pullGrenadeState;
}

engine::Sequence PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    if (finishedDeadDrop) co_return;
    if (deadDropped) finishedDeadDrop = true;  // exactly one switch runs after the death drop
    refreshAnimationPlayers();
    // Cleared even if the switch is refused just below; otherwise cycleWeapons would take the old
    // drop as a press of next again in the following frames.
    dropWeapon = false;
    if (switchRefused(index, isOffhandThrow)) co_return;
    // Written only once taken: the kill statistics, the pick-ups and the scope read them.
    writeSharedCurrentWeapon(index);
    // Moving to another slot gives up slot 0, so cycling no longer stops there.
    if (index != 0)
        if (WeaponBehavior* hands = weaponAt(0)) hands->haveWeapon = false;
    if (krelplayer* player = FPSPlayerComponent.get()) player->zoomed = false;
    // Must run while CurrentWeaponBehaviorComponent still names the old weapon; drawWeapon
    // replaces it further on.
    putAwayCurrentWeapon();
    switchTime = now();
    playSwitchSoundAndCamera();

    const WeaponBehavior* leaving = CurrentWeaponBehaviorComponent.get();
    if (engine::ClipState* sprint = leaving ? clipState(CurWeaponObjAnimationComponent.get(), sprintClip(*leaving)) : nullptr) {
        const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
        // A player who can run, or is moving prone, gets the sprint clip set straight to its end.
        // Otherwise the clip starts from the beginning at 1.5 times its speed, which carries the
        // old weapon into that pose during the put-away.
        if (walker && (walker->canRun || walker->proneMove)) {
            sprint->setNormalizedTime(1);
        } else {
            sprint->setNormalizedTime(0);
            sprint->speed = 1.5f;
            CurWeaponObjAnimationComponent->crossFade(sprint->name(), kInstantFade);
        }
    }
    // In the first 2 s of the level both the lowering and the wait are skipped, so the opening
    // weapon appears without a put-away.
    if (levelTime() > kInputDelay) {
        if (Ironsights* sights = IronsightsComponent.get())
            sights->switchMove = leaving && leaving->verticalWeapon && !isOffhandThrow ? kLowerVerticalGun : kLowerGun;
        // During this wait PlayerPref already names the new weapon, while currentWeapon and
        // CurrentWeaponBehaviorComponent still name the old one until drawWeapon runs.
        co_await engine::wait::GameSeconds{kPutAwayTime};
    }
    // Goes through every entry and not just the old and new weapon, so all the others end up
    // parked whatever state they were in.
    for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
        engine::SceneObject* weapon = weaponOrder[i].get();
        if (!weapon) continue;
        if (static_cast<int>(i) == index)
            drawWeapon(index, endOffhandThrow);
        else
            parkWeapon(*weapon);
    }
}

// Repeated at the start of each switch, because the players belong to the weapon in hand. It has
// to come before the put-away, which uses the mesh player, and before the sprint clip of the
// leaving weapon is looked up.
void PlayerWeapons::refreshAnimationPlayers() {
    CameraAnimationComponent = clipPlayerOf(mainCamTransform.get());
    const WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    WeaponMeshAnimationComponent = current ? clipPlayerOf(current->weaponMesh.get()) : nullptr;
    CurWeaponObjAnimationComponent = current ? clipPlayerOf(&current->object()) : nullptr;
    WeaponObjAnimationComponent = CurWeaponObjAnimationComponent;
}

// The index must name a filled entry of weaponOrder, since neither range nor null is tested here.
// Both callers make sure of it, one through weaponAt and the other through switchRefused.
void PlayerWeapons::writeSharedCurrentWeapon(int index) const {
    engine::SceneObject* weapon = weaponOrder[static_cast<std::size_t>(index)].get();
    PlayerPref::CurrentWeaponName = weapon->name();
    PlayerPref::CurrentGun = weapon;
    PlayerPref::CurrentGunIndex = index;
}

// Lights off, and a shell-by-shell reload under way is broken off where it stands.
void PlayerWeapons::putAwayCurrentWeapon() {
    WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    Ironsights* sights = IronsightsComponent.get();
    if (!current) return;
    if (current->useLight) {
        setRendererEnabled(current->lightConeMesh.get(), false);
        if (engine::Light* spot = current->spot.get()) spot->setEnabled(false);
        if (engine::Light* point = current->point.get()) point->setEnabled(false);
    }
    engine::ClipPlayer* mesh = WeaponMeshAnimationComponent.get();
    // The reloading flag must still be standing for this test, which is why it is cleared only
    // afterwards. The neutral clip brings the mesh out of the reload pose, and the count of loaded
    // shells starts again at 0.
    if (current->loadsShellByShell() && mesh && mesh->hasClip(kNeutral) && sights && sights->reloading) {
        mesh->state(kNeutral)->speed = 1.5f;
        mesh->play(kNeutral);
        current->bulletsReloaded = 0;
    }
    if (sights) sights->reloading = false;
    // Stops the reload of any weapon, not just the shell-by-shell kind, so that it cannot finish
    // on a weapon that has been put away.
    current->stopSequence(kReload);
}

// Quiet while the level opens, and for the grenade's own switches.
void PlayerWeapons::playSwitchSoundAndCamera() {
    if (levelTime() <= kSwitchSoundDelay) return;
    // The grenade flags and the sound setting silence only the sound; the camera clip below plays
    // for those switches too.
    if (!offhandThrowActive && !displayingGrenade && PlayerPref::IsSoundOn)
        if (engine::AudioSource* source = aSource.get()) {
            source->clip = changesnd;
            source->volume = 1;
            source->play();
        }
    if (engine::ClipPlayer* camera = CameraAnimationComponent.get(); camera && camera->hasClip(kCameraSwitch)) {
        // Rewound first, so that a switch following closely on another plays the clip from its
        // beginning.
        camera->rewind(kCameraSwitch);
        camera->state(kCameraSwitch)->speed = 1;
        camera->crossFade(kCameraSwitch, 0.1f);
    }
}

void PlayerWeapons::drawWeapon(int index, bool endOffhandThrow) {
    WeaponBehavior* weapon = weaponAt(index);
    if (!weapon) return;
    engine::SceneObject& weaponObject = weapon->object();
    if (Ironsights* sights = IronsightsComponent.get()) {
        // The sights, the player and this class are pointed at the new weapon before it is
        // activated and initialised, so whatever runs during those two steps finds it as the
        // current one.
        sights->gun = &weaponObject;
        sights->gunObj = &weaponObject;
        sights->WeaponBehaviorComponent = weapon;
    }
    if (krelplayer* player = FPSPlayerComponent.get()) player->WeaponBehaviorComponent = weapon;
    CurrentWeaponBehaviorComponent = weapon;
    weaponObject.setActive(true);
    if (endOffhandThrow) {
        // Set before InitializeWeapon, so that the weapon already carries the flag when it is
        // initialised.
        weapon->isOffhandThrow = true;
        // Replaces the stamp that SelectWeapon made before the put-away, so the shortened block
        // counts from the draw.
        switchTime = now() - kOffhandReturnHeadStart;
    }
    weapon->InitializeWeapon();
    currentWeapon = index;
    // A one-frame drop that the sights' positioning then recovers.
    const Vec3 p = weaponObject.transform().localPosition();
    // The new height is twice the old one less 0.3: a local y of -0.1 becomes -0.5.
    weaponObject.transform().setLocalPosition(Vec3{p.x, p.y + (p.y - 0.3f), p.z});
    if (levelTime() > kInputDelay)
        if (Ironsights* sights = IronsightsComponent.get()) sights->switchMove = 0;
    engine::ClipPlayer* clips = clipPlayerOf(&weaponObject);
    CurWeaponObjAnimationComponent = clips;
    if (engine::ClipState* sprint = clipState(clips, sprintClip(*weapon))) {
        const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
        const bool canSprint = walker && (walker->canRun || walker->proneMove);
        // The clip starts at its end. With a negative speed it then runs backward, which brings
        // the weapon up out of the sprint pose; if the player can sprint, the speed is positive
        // and it stays in that pose.
        sprint->setNormalizedTime(1);
        sprint->speed = canSprint ? 1.5f : -1.5f;
        clips->crossFade(sprint->name(), kInstantFade);
    }
}

// Leaves the weapon at the holder, at the end of its sprint clip and marked as sprinting, which
// matches the pose drawWeapon starts from. It is switched off last, so the clip is set while the
// object may still be active.
void PlayerWeapons::parkWeapon(engine::SceneObject& weapon) {
    weapon.transform().setPosition(transform().position());
    if (WeaponBehavior* behavior = weapon.getComponent<WeaponBehavior>()) {
        if (engine::ClipState* sprint = clipState(clipPlayerOf(&weapon), sprintClip(*behavior)))
            sprint->setNormalizedTime(1);
        behavior->sprintState = true;
    }
    weapon.setActive(false);
}

engine::Sequence PlayerWeapons::DisplayGrenadeSwitch() {
    co_await engine::wait::GameSeconds{kGrenadeDisplayTime};
    // Ends the display like a finished throw: the last argument marks the returning weapon and
    // shortens its block to 0.37 s.
    startSelectWeapon(prevWepToGrenIndex, false, true);
}

// ---- Dropping.

void PlayerWeapons::DropWeapon(int weapon) {
    WeaponBehavior* dropped = weaponAt(weapon);
    if (!dropped) return;
    // Cleared before the recount below, so totalWeapons no longer includes this weapon and the
    // cycle cannot pick it again.
    dropped->haveWeapon = false;
    if (engine::AudioSource* source = loopingSource()) source->stop();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const float strength = dropStrength(walker ? walker->inputY : 0, deadDropped);
    // Marks a drop that the cycle should follow up. Slot 0 does not count, and the backup weapon
    // counts only in the death drop.
    if (currentWeapon != 0 && (deadDropped || currentWeapon != backupWeapon)) dropWeapon = true;
    UpdateTotalWeapons();
    const engine::SceneObject* camera = mainCamTransform.get();
    const engine::SceneObject* player = playerObj.get();
    // Without a drop object, a camera or a player nothing is thrown, but the weapon is still given
    // up and the switch below still happens.
    if (!dropped->weaponDropObj.empty() && camera && player) {
        const Vec3 forward = player->transform().forward();
        // A quarter unit ahead along the player's forward, not the camera's, and a quarter unit
        // down, so looking up or down does not shift the starting point.
        const Vec3 at = camera->transform().position() + forward * kDropOffset - Vec3::up * kDropOffset;
        if (engine::SceneObject* thrown = world().instantiate(dropped->weaponDropObj.name)) {
            // Its model is the one in hand, on the weapon camera's layer; on the ground it belongs
            // to the world, drawn by the main camera and hidden behind walls.
            setLayerOnTree(*thrown, thrown->layer());
            thrown->transform().setPositionAndRotation(at, camera->transform().rotation());
            if (auto* body = thrown->getComponent<engine::Rigidbody>()) {
                body->addForce(forward * strength, engine::ForceMode::Impulse);
                // Each of the two spins gets its own random sign, so there are four ways the
                // weapon can tumble.
                body->addRelativeTorque(Vec3{0, randomSign() * kDropSpin, 0}, engine::ForceMode::Impulse);
                body->addRelativeTorque(Vec3{randomSign() * kDropSpin, 0, 0}, engine::ForceMode::Impulse);
            }
        }
    }
    if (deadDropped) {
        // Slot 0 is accepted without being held. This is the one switch allowed after death;
        // finishedDeadDrop then ends all later ones at their first line.
        startSelectWeapon(0, false, false);
        return;
    }
    // With weapons left, the next frame's cycle moves on to one because dropWeapon is set.
    if (totalWeapons == 0 && currentWeapon != 0 && currentWeapon != backupWeapon) {
        const WeaponBehavior* backup = weaponAt(backupWeapon);
        const krelplayer* p = FPSPlayerComponent.get();
        // The backup is drawn only if it is held and the player has more than 1 hit point;
        // otherwise the choice falls to slot 0.
        const bool toBackup = backup && backup->haveWeapon && p && p->hitPoints > 1;
        startSelectWeapon(toBackup ? backupWeapon : 0, false, false);
    }
}

// Counts from slot 1, so slot 0 is never included. With slots 1 and 2 and the backup in slot 3
// held, the total is 2, because onCreate stops the backup from adding to it.
void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (int i = 1; i < static_cast<int>(weaponOrder.size()); ++i)
        if (const WeaponBehavior* weapon = weaponAt(i); weapon && weapon->haveWeapon && weapon->addsToTotalWeaps)
            ++totalWeapons;
}

// Works on weaponBehaviors, the list gathered from the holder's whole tree, so weapons that are
// not in weaponOrder are filled too, each to its own maxAmmo.
void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (const engine::Ref<WeaponBehavior>& ref : weaponBehaviors)
        if (WeaponBehavior* weapon = ref.get()) {
            weapon->haveWeapon = true;
            weapon->ammo = weapon->maxAmmo;
        }
}

// ---- Clocks and sources.

float PlayerWeapons::now() const { return static_cast<float>(world().clock().time()); }
// Counts from the loading of the scene and serves the opening delays only. Stamps such as
// switchTime are taken from now(), so the two must not be compared with each other.
float PlayerWeapons::levelTime() const { return static_cast<float>(world().clock().timeSinceSceneLoad()); }
float PlayerWeapons::timeScale() const { return world().clock().timeScale(); }

// Null when the holder has fewer than two audio sources; the callers then leave the sound alone.
engine::AudioSource* PlayerWeapons::loopingSource() const {
    return aSources.size() > kLoopingSource ? aSources[kLoopingSource].get() : nullptr;
}

}  // namespace game
