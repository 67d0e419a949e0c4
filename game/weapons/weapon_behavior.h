#pragma once
// The component on every weapon object (guns, melee weapons, grenades, empty hands): its
// settings and live state, and everything it does. The work is split by what it is about:
//   weapon_lifecycle.cpp  creation, drawing (InitializeWeapon) and the per-frame order
//   weapon_firing.cpp     the fire input, the fire-mode button, Fire, FireOneShot, the fire sound
//   weapon_hit.cpp        HitObject: push, damage dispatch by layer, impact effects
//   weapon_reload.cpp     the magazine and shell-by-shell reload, its cancels, CheckForReload
//   weapon_handling.cpp   the sprint gate and pose, the empty click, throw-by-release, the
//                         off-hand bash, the flashlight, the ammunition display
//   weapon_motion.cpp     third-person hide, pose smoothing, the mesh roll, shading
//   weapon_muzzle.cpp     the muzzle flash and light, muzzle and barrel smoke, shell ejection
// The maths of a shot (spread, kick, cadence) are free functions in weapon_ballistics.h.
#include <string_view>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_field.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"

namespace engine {
class AudioSource;
class CapsuleCollider;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AmmoText;
class CameraControl;
class GP_manager;
class InputControl;
class Ironsights;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponPivot;
class krelRigidBodyWalker;
class krelplayer;

class WeaponBehavior : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;
    using Template = engine::Asset<engine::TemplateAsset>;

    // ---- Inventory (read and written by the holder).
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false;
    int weaponNumber = 0;
    Template weaponDropObj;
    bool unarmed = false;  // the empty-hands entry; it never fires
    ObjectRef weaponMesh;
    bool verticalWeapon = false;
    bool isOffhandThrow = false;

    // ---- Ammunition.
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int ammo = 150;
    int maxAmmo = 999;
    bool doReload = true;
    bool nonReloadWeapon = false;
    bool IsGarnade = false;

    // ---- Damage and reach.
    int damage = 10;
    float damageAmt = 0;
    int force = 200;
    float range = 100;
    float rangeAmt = 0;
    engine::LayerMask bulletMask = engine::kAllLayers;
    engine::LayerMask liquidMask = engine::kAllLayers;
    int hitCount = 0;

    // ---- Fire control.
    float fireRate = 0.097f;
    int projectileCount = 1;
    bool semiAuto = false;
    bool semiState = false;
    bool burstFire = false;
    int burstShots = 3;
    bool burstAndAuto = false;
    bool burstState = false;
    bool burstHold = false;
    int burstShotsFired = 0;
    bool fireModeSelectable = false;
    bool fireModeState = false;
    bool fireableUnderwater = true;
    bool waterFireState = false;
    bool cantFireState = false;
    bool silentShots = false;
    bool initialSilentShots = false;
    bool shooting = false;
    float shootStartTime = -16;
    bool canShoot = true;
    float recoveryTime = 0;
    float recoveryTimeAmt = 0.4f;
    float startTime = 0;
    float readyTimeAmt = 0.6f;
    float meleeSwingDelay = 0;  // > 0 makes a melee weapon: seconds from swing start to hit
    bool meleeActive = false;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100;
    float offhandMeleeDelay = 0.15f;
    bool swingSide = false;

    // ---- Projectile weapons (projectilePoolIndex != 0).
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5f;
    float projectileForce = 0;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0;
    float projRotUp = 0;
    float projRotSide = 0;
    float fuseTime = 2;
    float fireHoldMult = 0;
    ObjectRef projectile;
    engine::Ref<engine::Rigidbody> projBody;

    // ---- Spread and recoil.
    float shotSpread = 0;
    float shotSpreadAmt = 0;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float aimDirRecoilIncrease = 2;
    float viewKickIncrease = 1.75f;
    int bulletsJustFired = 0;
    bool useWeaponKick = true;
    float kickUp = 7;
    float kickSide = 2;
    float kickRoll = 15;
    float kickUpAmt = 0;
    float kickSideAmt = 0;
    float kickRollAmt = 0;
    float randZkick = 0;
    engine::Quat kickRotation = engine::Quat::identity;
    bool useViewClimb = false;
    float viewClimbUp = 1;
    float viewClimbSide = 1;
    float viewClimbRight = 0.75f;

    // ---- Rays and aim.
    engine::Vec3 direction;
    engine::Vec3 lookDirection;
    engine::Vec3 weaponRayOrigin;  // weaponRay: from the camera along the pivot's forward axis
    engine::Vec3 weaponRayDirection;
    engine::Vec3 weaponLookDirection;
    engine::Vec3 origin;
    ObjectRef shotOrigin;
    float shotOriginDist = 0.5f;
    engine::Ref<engine::CapsuleCollider> capsule;

    // ---- Tracers (the effects themselves come with the effects).
    bool useTracers = false;
    engine::Vec3 tracerOffset;
    float tracerDist = 4;
    float tracerSwimDist = 4;
    float tracerDistTp = 4;

    // ---- Muzzle flash and light, smoke, and shell ejection (weapon_muzzle.cpp).
    ObjectRef muzzleFlash;
    engine::Color muzzleFlashColor{1, 1, 1, 0};  // the flash's tint; its alpha is the flash's strength
    float muzzleFlashReduction = 6.5f;
    ObjectRef muzzleLightObj;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100;
    bool useMuzzleSmoke = true;
    ObjectRef muzzleSmokeParticles;
    engine::Vec3 muzzleSmokeOffset;
    engine::Color muzzleSmokeColor{1, 1, 1, 1};
    float muzzleSmokeAlpha = 0.25f;
    ObjectRef barrelSmokeParticles;
    engine::Vec3 barrelSmokeOffset;
    int barrelSmokeShots = 0;
    float barrelSmokeDuration = 0.35f;
    bool barrelSmokeActive = false;
    float smokeForward = 0.15f;
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    ObjectRef shellEjectPosition;
    ObjectRef shellEjectPositionZoom;
    ObjectRef shellEjectPos;
    ObjectRef shell;
    engine::Vec3 shellEjectDirection;
    engine::Vec3 shellScale{1, 1, 1};
    float shellEjectDelay = 0;
    float shellForce = 0.2f;
    float shellUp = 0.75f;
    float shellSide = 1;
    float shellForward = 0.1f;
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int shellDuration = 5;

    // ---- Fire audio.
    engine::AudioClipRef fireSnd, meleeSnd, noammoSnd;
    float fireVol = 0.9f;
    float firePitch = 1;
    engine::Ref<engine::AudioSource> firefx, otherfx, autoFireAsource1, autoFireAsource2;
    bool curAutofireAsource = false;
    double nextFireTime = 0;
    double lastFireTime = 0;
    double time = 0;
    double oldTime = 0;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    float oldTimeChecked = 0;
    bool audioDisabled = false;
    // Game-time copies of the schedule, used while the audio clock is frozen, so the two
    // clocks never mix in one comparison.
    double nextFireGameTime = 0;
    double lastFireGameTime = 0;

    // ---- Reload, readiness and handling.
    float reloadTime = 1.75f;
    float reloadStartTime = -16;
    float reloadEndTime = -16;
    float reloadLastTime = 1.2f;
    float reloadLastStartTime = -16;
    bool lastReload = false;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    bool sprintReloadState = false;
    float reloadAnimSpeed = 1.15f;
    float shellRldAnimSpeed = 0.7f;
    float readyAnimSpeed = 1;
    float fireAnimSpeed = 1;
    float fireAnimFadeSpeed = 0.35f;
    float meleeAnimSpeed = 1;
    float PullAnimSpeed = 1;
    float readyTime = 0.6f;
    float offhandThrowReadyMod = 0.4f;
    engine::AudioClipRef reloadSnd, reloadLastSnd, readySnd, pullSnd;
    bool fireOnRelease = false;
    bool fireOnReleaseState = false;
    bool doReleaseFire = false;
    float pullTime = 0.5f;
    float releaseTime = 0.5f;
    float pullTimer = 0;
    float releaseTimer = 0.5f;
    float maxHoldTime = 3;
    float fireHoldTimer = 0;
    bool pullAnimState = false;
    bool releaseAnimState = false;
    bool hideAnimState = false;
    bool doCamPullAnim1 = false, doCamPullAnim2 = false, doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
    float CamPullAnim1speed = 1, CamPullAnim2speed = 1, CamReleaseAnim1speed = 1, CamReleaseAnim2speed = 1;
    bool offhandMeleeAttack = false;
    bool meleeIfNoAmmo = false;
    bool allowDownwardMelee = true;
    float meleeAttackTime = 0.3f;
    float lastMeleeTime = -16;
    bool meleeBlendState = false;
    bool sprintAnimState = false;
    bool sprintState = true;
    float horizontal = 0;
    float vertical = 0;
    bool PistolSprintAnim = false;
    engine::Ref<AmmoText> AmmoText1;
    std::vector<engine::Ref<AmmoText>> AmmoText2;
    ObjectRef ammoGuiObj;

    // ---- Flashlight.
    bool useLight = false;
    bool lightOn = false;
    ObjectRef lightConeMesh;
    engine::Ref<engine::Light> spot;
    engine::Ref<engine::Light> point;
    ObjectRef lightBaseObj;
    bool flipLightFacing = false;
    bool useZoomSwitch = false;

    // ---- Aiming pose (read by the sights).
    float weaponUnzoomXPosition = -0.02f, weaponUnzoomYPosition = 0.0127f, weaponUnzoomZPosition = 0;
    float weaponZoomXPosition = -0.07f, weaponZoomYPosition = 0.032f, weaponZoomZPosition = 0;
    float weaponBackstabXPosition = -0.07f, weaponBackstabYPosition = 0.032f, weaponBackstabZPosition = 0;
    float weaponSprintXPosition = 0.075f, weaponSprintYPosition = 0.0075f;
    float weaponWalkYPosition = -0.008f, crouchWalkYPosition = -0.01f, weaponCrouchYPosition = -0.005f;
    float zoomFOV = 55, zoomFOVDz = 53;
    float zoomSensitivity = 0.3f;
    bool canZoom = true;
    bool canJumpZoom = true;
    bool zoomIsBlock = false;
    bool shootFromBlock = false;
    bool showZoomedCrosshair = false;
    bool showAimingCrosshair = true;
    // Blocking with a zoomIsBlock weapon, read by the player's damage.
    bool hitCancelsBlock = false;
    float blockDefenseAmt = 0.5f;
    bool onlyBlockMelee = false;
    float blockCoverage = 90;
    float idleSwayAmt = 1, zoomIdleSwayAmt = 1, swimIdleSwayAmt = 1;
    float swayAmountUnzoomed = 1, swayAmountZoomed = 1;
    float walkBobAmountX = 1, walkBobAmountY = 1, sprintBobAmountX = 1, sprintBobAmountY = 1;
    float zBobWalk = 0.5f, zBobSprint = 0.5f;
    float pivotBob = 2, pivotBobSpeed = 1;
    std::vector<float> perlinBobAmts;  // per stance: standing, zoomed, crouched, prone, sprinting
    float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
    bool doWeaponRoll = true;
    float rollSmoothSpeed = 0.15f;
    float rollSwayAmt = 30;
    float zoomRollBob = 6, walkRollBob = 1.5f, sprintRollBob = 3.5f;
    float strafeRoll = 0.5f;
    float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
    float blockRoll = 30, backstabRoll = 30;
    float pullBackAmt = 0;
    float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
    engine::Vec3 gunAnglesTarget;
    float rollRot = 0;
    bool shadeWeapon = false;
    bool manualShadingMode = false;
    float updateInterval = 0.25f;
    bool ignoreMeshShading = false;
    bool shaded = false;
    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};
    ObjectRef sunLightObj;
    engine::Vec3 weaponMeshInitalPos;
    engine::Vec3 initialWeaponMeshScale{1, 1, 1};

    // ---- References, found at creation and when drawn.
    ObjectRef playerObj;
    ObjectRef weaponObj;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<engine::Component> WeaponEffectsComponent;
    engine::Ref<WeaponPivot> WeaponPivotComponent;
    engine::Ref<engine::Component> VisibleBodyComponent;
    engine::Transform* myTransform = nullptr;
    ObjectRef mainCamTransform;
    engine::Ref<engine::ClipPlayer> AnimationComponent;
    engine::Ref<engine::ClipPlayer> WeaponAnimationComponent;
    engine::Ref<engine::ClipPlayer> CameraAnimationComponent;
    engine::Ref<GP_manager> Ob_GPmanaer;

    // ---- What a run reports: shots that left and what they reached.
    int shotsFired = 0;
    int hitsLanded = 0;

    // ---- Operations.
    void Fire();
    void WeaponKick();
    engine::Vec3 SprayDirection();
    void PlayerAltAutoFireSources(double playTime);
    bool CheckForReload();
    void InitializeWeapon();
    void CancelWeaponPull();
    void MuzzFlash();
    void BarrelSmoke();
    engine::Sequence SpawnShell();

    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;

    static void describe(engine::TypeBuilder<WeaponBehavior>& type);

    // True for a melee weapon (a swing delay) or empty hands.
    bool isMelee() const { return meleeSwingDelay > 0; }
    // Loads shell by shell: a reload step loads fewer than a magazine.
    bool loadsShellByShell() const { return bulletsToReload != bulletsPerClip; }
    bool reloading() const;

private:
    // weapon_lifecycle.cpp
    void findReferences();
    void setUpAmmoWidgets();
    float now() const;
    void setReloading(bool on);
    void updateWeaponRay();
    void hideWhenOutOfAmmo();
    void updateAudioPitch();
    void stopClipsOnDeath();
    void resetKickAngles();
    bool soundOn() const;
    void playOnce(engine::AudioSource* source, const engine::AudioClipRef& clip) const;
    static engine::ClipState* clipState(engine::ClipPlayer* player, std::string_view name);
    // Rewinds a clip and cross-fades it in at a speed; a missing clip is skipped.
    static void replayClip(engine::ClipPlayer* player, std::string_view name, float speed, float fade);
    static void setClipToEnd(engine::ClipPlayer* player, std::string_view name);
    static void setClipSpeed(engine::ClipPlayer* player, std::string_view name, float speed);
    std::string_view sprintClipName() const;

    // weapon_firing.cpp
    void updateFireInput();
    void updateFireModeButton();
    engine::Sequence FireOneShot();
    void swingMelee(bool bash);
    void aimFromChest();
    void fireRay(int pellet);
    void meleeCast();
    void launchProjectile();
    float gameTime() const;  // "now" of the firing code
    bool thirdPersonView() const;
    bool deadZoneAiming() const;
    bool reloadRunning() const;  // the sights' reloading flag
    float ownSprintClipTime() const;  // normalized time of "PistolSprinting" or "RifleSprinting"
    void playClick(const engine::AudioClipRef& clip, float volume) const;
    bool headShotCounted_ = false;  // a shot counts one head shot however many pellets find heads

    // weapon_muzzle.cpp
    void setUpMuzzle();
    void updateMuzzleOrigin();
    void updateMuzzleFlashFade();
    void updateBarrelSmoke();
    void ejectShellNow();
    void startShellEjection();
    void setFlashTint(engine::Color tint);
    engine::Vec3 smokePosition(engine::Vec3 offset, bool zoomedForm) const;
    bool underWater() const;
    bool zoomedView() const;
    std::vector<engine::MeshRenderer*> flashRenderers_;  // the flash model's parts, tinted together
    engine::Ref<engine::Light> muzzleLight_;
    engine::Ref<engine::ParticleSystem> muzzleSmoke_;
    engine::Ref<engine::ParticleSystem> barrelSmoke_;
    float barrelSmokeStartTime_ = -16;

    // weapon_hit.cpp
    void HitObject(const engine::RaycastHit& hit, engine::Vec3 directionArg, bool isSecondCast);
    void dispatchHit(engine::SceneObject& object, engine::Vec3 hitDirection);

    // weapon_reload.cpp
    engine::Sequence Reload();
    void updateAutoReloadAndCancel();
    void updateReloadButton();
    void startReload();
    void cancelReload();
    bool reloadMustEnd() const;
    bool reloadButtonAllows(bool fireHeld) const;
public:
    // Fire may cut a shell-by-shell reload short: read by the fire gate and the reload cancel alike.
    bool fireInterruptsShellReload() const;
private:

    // weapon_handling.cpp
    void updateSprintGate();
    void updateSprintPose();
    void updateEmptyClick();
    void updateThrowByRelease();
    void updateOffhandBash();
    void updateFlashlight();
    void updateAmmoDisplay();
    void setLight(bool on);
    bool inSprintPose() const;
    bool isHolderGrenade() const;
    float sprintClipTime() const;

    // weapon_motion.cpp
    void updateThirdPersonScale();
    void updatePoseSmoothing();
    void updateRoll();
    void updateShading();

    // Reload bookkeeping: when the running shell-by-shell sequence began, and whether the
    // running magazine reload has still to move its bullets (so it completes at most once).
    float shellSequenceStartTime_ = -16;
    bool magazineFillPending_ = false;

    engine::Vec3 poseAngles_;
    engine::Vec3 poseVelocity_;
    float rollVelocity_ = 0;
    float smoothedStrafe_ = 0;
    engine::Vec3 meshBasePos_;  // the mesh's pose before this frame's roll
    engine::Quat meshBaseRot_ = engine::Quat::identity;
    bool meshRolled_ = false;
    float lastShadeCheck_ = -16;
    bool thirdPersonHidden_ = false;
    std::vector<engine::Material*> shadedMaterials_;
    std::vector<engine::Color> shadedBaseColors_;  // each material's colour as the model was made
};

}  // namespace game
