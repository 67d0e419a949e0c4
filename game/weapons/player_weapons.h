#pragma once
// On the player's weapon holder, parent of every weapon object: the arsenal in slot order,
// which weapons the player carries and which one is drawn, the mission loadout, cycling and
// the three direct-select buttons, dropping, the grenade display and the off-hand throw, and
// the timed switch sequence. The holder follows the main camera after every frame.
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"

namespace engine {
class AudioSource;
class ClipPlayer;
class Transform;
}  // namespace engine

namespace game {

class CameraControl;
class GP_manager;
class InputControl;
class Ironsights;
class WeaponBehavior;
class krelRigidBodyWalker;
class krelplayer;

// Weapon numbers: a weapon's index in `weaponOrder`.
namespace weapon_slot {
inline constexpr int NULL_ = 0;  // empty hands
inline constexpr int KNIFE = 1;
inline constexpr int M9 = 2;
inline constexpr int MP5 = 3;
inline constexpr int SNIPER = 4;
inline constexpr int AK47 = 5;
inline constexpr int M4 = 6;
inline constexpr int SHOTGUN = 7;
inline constexpr int GRENADE = 8;
inline constexpr int KATANA = 9;
}  // namespace weapon_slot

// The mission's weapons, by mission number and darkness.
struct MissionLoadout {
    int primary = 0;
    int secondary = 0;
    int melee = weapon_slot::KATANA;
};
MissionLoadout missionLoadout(int levelNo, bool darkLevel);

class PlayerWeapons : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    std::vector<ObjectRef> weaponOrder;
    std::vector<engine::Ref<WeaponBehavior>> weaponBehaviors;
    std::vector<ObjectRef> grenadeOrder;
    int firstWeapon = 0;
    int maxWeapons = 10;
    int backupWeapon = 1;
    int grenadeWeapon = 0;
    int totalWeapons = 0;
    int currentWeapon = 0;
    int currentGrenade = 0;
    int meleeWeaponIdx = 9;
    int primaryWeaponIdx = 0;
    int secondaryWeaponIdx = 0;
    float switchTime = -16;
    float sprintSwitchTime = -16;
    bool switching = false;
    bool sprintSwitching = false;
    bool displayingGrenade = false;
    float grenDisplayTime = -16;
    bool dropWeapon = false;
    bool deadDropped = false;
    bool finishedDeadDrop = false;
    bool pullGrenadeState = false;
    bool grenadeThrownState = false;
    bool offhandThrowActive = false;
    int prevWepToGrenIndex = 0;
    engine::AudioClipRef changesnd;
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    engine::Ref<engine::AudioSource> aSource;
    bool audioPaused = false;
    ObjectRef ammoGuiObjInstance;
    ObjectRef sunLightObj;
    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color waterMuzzleFlashColor{0.3f, 0.5f, 0.6f, 1};
    float shellParentTime = 0.5f;
    float shellDzParentTime = 0.1f;
    float shellBtParentTime = 0.2f;
    engine::Ref<WeaponBehavior> GrenadeWeaponBehaviorComponent;
    engine::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;

    ObjectRef playerObj;
    ObjectRef cameraObj;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<engine::ClipPlayer> WeaponMeshAnimationComponent;
    engine::Ref<engine::ClipPlayer> WeaponObjAnimationComponent;
    engine::Ref<engine::ClipPlayer> CurWeaponObjAnimationComponent;
    engine::Ref<engine::ClipPlayer> CameraAnimationComponent;
    engine::Transform* myTransform = nullptr;
    ObjectRef mainCamTransform;
    engine::Ref<GP_manager> Ob_GPmanaer;

    // Operations.
    engine::Sequence SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
    void DropWeapon(int weapon);
    void UpdateTotalWeapons();
    engine::Sequence DisplayGrenadeSwitch();
    void GiveAllWeaponsAndAmmo();

    // Starts the switch sequence under its name, so several can be in flight.
    void startSelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
    WeaponBehavior* weaponAt(int index) const;

    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;

    static void describe(engine::TypeBuilder<PlayerWeapons>& type);

private:
    // Creation.
    void grantLoadout(const MissionLoadout& loadout);
    void findReferences();
    void findSun();

    // Every frame.
    void returnFromGrenade();
    void endPullWhileHidden();
    bool inputAllowed() const;
    void handleInput();
    void selectGrenade();
    void startOffhandThrow();
    void handleDrops();
    void cycleWeapons();
    void selectDirectly();
    void updateTimers();
    void pauseLoopingAudio();

    // Choosing a weapon.
    bool selectable(int weapon, bool skipBackup) const;
    int highestSelectable() const;
    int lowestSelectableBelowLast(bool skipBackup) const;
    int previousWeapon() const;
    int nextWeapon() const;

    // The switch sequence.
    bool switchRefused(int index, bool isOffhandThrow) const;
    void refreshAnimationPlayers();
    void writeSharedCurrentWeapon(int index) const;
    void putAwayCurrentWeapon();
    void playSwitchSoundAndCamera();
    void drawWeapon(int index, bool endOffhandThrow);
    void parkWeapon(engine::SceneObject& weapon);

    bool weaponHidden() const;
    float now() const;
    float levelTime() const;
    float timeScale() const;
    engine::AudioSource* loopingSource() const;

    bool returnOwed_ = false;  // a throw or pull ended while the weapon was hidden: return when in view
};

// On the heads-up display: the logos of the three weapon buttons.
class AutoWeaponToggleGUISetter : public engine::Component {
public:
    engine::Ref<engine::SceneObject> PrimaryWeaponLogos;
    engine::Ref<engine::SceneObject> SecondaryWeaponLogos;
    engine::Ref<engine::SceneObject> MeleeWeaponLogos;

    bool InitLogos(int primary, int secondary, int melee);
    // False when the container is missing.
    bool SetWeaponToggleUI(int weapon, engine::SceneObject* container);

    static void describe(engine::TypeBuilder<AutoWeaponToggleGUISetter>& type);
};

}  // namespace game
