#pragma once
// The player hub: health, hunger and thirst, every source of damage and healing, death and the
// hand-off of a failed mission, and around that the sight-zoom state, crosshair and hit marker,
// the use ray, menu and pause toggles, bullet time and head-shot slow motion.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/asset.h"
#include "engine/core/call_name.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/rect.h"
#include "game/player/named_fields.h"
#include "game/player/vitals_ray_hit.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace game {

class CameraControl;
class GP_manager;
class InputControl;
class SmoothMouseLook;
class krelRigidBodyWalker;

// ApplyDamage's three arguments in one value, for senders that pass a single argument.
struct DamagePacket {
    float damage = 0;
    engine::Transform* attacker = nullptr;
    bool isMeleeAttack = false;
};

class krelplayer : public engine::Component {
public:
    using Texture = engine::Asset<engine::ImageAsset>;
    using Template = engine::Asset<engine::TemplateAsset>;
    using ObjectRef = engine::Ref<engine::SceneObject>;
    using ComponentRef = engine::Ref<engine::Component>;

    // Health.
    float hitPoints = 200;          // replaced at creation
    float maximumHitPoints = 300;   // replaced at creation
    bool invulnerable = false;
    bool showHpUnderZero = true;
    bool regenerateHealth = false;
    float maxRegenHealth = 100;
    float healthRegenDelay = 7;
    float healthRegenRate = 25;
    float timeLastDamaged = 0;
    float damageTaken = 0;  // hit points lost to damage since the mission began, for the run report

    // Hunger and thirst count up; the maximum means starving or parched.
    bool usePlayerHunger = false;
    float maxHungerPoints = 100;
    float hungerInterval = 7;
    float hungerPoints = 0;
    float lastHungerTime = 0;
    float starveInterval = 3;
    float starveDmgAmt = -5;
    float lastStarveTime = 0;
    bool usePlayerThirst = false;
    float maxThirstPoints = 100;
    float thirstInterval = 7;
    float thirstPoints = 0;
    float lastThirstTime = 0;
    float thirstDmgInterval = 3;
    float thirstDmgAmt = -5;
    float lastThirstDmgTime = 0;

    // Pain and death presentation.
    engine::Color PainColor{0.221f, 0.0f, 0.0f, 0.44f};
    engine::Color painFadeColor{};
    Texture painTexture;
    float painScreenKickAmt = 0.016f;
    float gotHitTimer = -1;  // earliest time the next pain sound may play
    engine::AudioClipRef painLittle, painBig, painDrown, die, dieDrown, hitMarker;
    // Read by the walker.
    engine::AudioClipRef jumpfx, catchBreath, gasp;
    Template painFadeObj;
    Template levelLoadFadeObj;
    Template DeathScreen;

    // Slow motion.
    bool allowBulletTime = true;
    bool bulletTimeActive = false;
    float sloMoMoveSpeed = 2;
    float initialFixedTime = 0;

    // Blocking with a blocking weapon.
    bool blockState = false;
    float blockAngle = 0;
    ObjectRef blockParticles;
    float blockParticlesPos = 0;
    engine::Ref<engine::ParticleSystem> blockParticleSys;

    // Sight zoom.
    bool zoomed = false;
    float zoomStart = -2;
    float zoomEnd = 0;
    bool zoomStartState = false;
    bool zoomEndState = false;
    float zoomDelay = 0.4f;
    bool zoomBtnState = true;
    float zoomStopTime = 0;
    bool dzAiming = false;

    // Use ray and pick-up.
    float reachDistance = 2.1f;
    engine::LayerMask rayMask = engine::kAllLayers;
    VitalsRayHit hit;
    VitalsRayHit hit2;
    float usePressTime = 0;
    float useReleaseTime = -8;
    bool useState = false;
    bool pressButtonUpState = false;
    engine::Ref<engine::Collider> objToPickup;
    bool pickUpBtnState = true;
    float moveCommandedTime = 0;
    bool canBackstab = false;
    ComponentRef AIComponent;
    Texture pickupTex;

    // Crosshair and hit marker.
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;
    bool crosshairTextureState = false;  // false: aiming reticle shown, true: pick-up reticle shown
    bool useSwapReticle = true;
    float crosshairSize = 0.04f;  // fraction of the screen width
    engine::Rect crossRect{};
    float oldWidth = 0;
    Texture aimingReticle, hitmarkerReticle, pickupReticle, swapReticle, noPickupReticle;
    engine::Color reticleColor = engine::Color::white;
    engine::Color pickupReticleColor = engine::Color::white;
    engine::Color hitmarkerColor = engine::Color::white;
    bool raycastCrosshair = false;
    engine::Vec3 camCrosshairPos{};
    engine::Vec3 crosshairPos{0.5f, 0.5f, 0.0f};
    float hitTime = -10;
    bool hitMarkerState = false;

    // Menu and pause.
    bool menuDisplayed = false;
    float menuTime = 0;
    float pauseTime = 0;
    bool paused = false;
    bool restarting = false;

    // Heads-up templates and instances.
    Template ammoGuiObj;  // the ammunition text, made by the weapon holder
    bool showAmmo = true;
    Template healthGuiObj;
    ObjectRef healthGuiObjInstance;
    Template helpGuiObj;
    ObjectRef helpGuiObjInstance;
    Template CrosshairGuiObj;
    ObjectRef CrosshairGuiObjInstance;
    engine::Ref<engine::UiImage> CrosshairGuiTexture;
    Template hitmarkerGuiObj;
    ObjectRef hitmarkerGuiObjInstance;
    engine::Ref<engine::UiImage> hitmarkerGuiTexture;
    ComponentRef HealthText;
    std::vector<ComponentRef> HealthText2;
    engine::Ref<engine::Text> healthGuiText;
    ObjectRef _canvas;
    bool removePrefabRoot = true;
    bool showHealth = true;
    bool showHelpText = true;

    // Sibling components, found at creation (or set in the scene).
    ComponentRef IronsightsComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    ComponentRef WorldRecenterComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    ObjectRef weaponObj;
    ComponentRef WeaponEffectsComponent;
    ComponentRef PlayerWeaponsComponent;
    ComponentRef MainMenuComponent;
    ObjectRef NPCMgrObj;
    ComponentRef NPCRegistryComponent;
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    engine::Ref<engine::AudioSource> otherfx;
    engine::Ref<engine::AudioSource> hitmarkfx;
    ObjectRef mainCamTransform;  // the main camera's object
    engine::Ref<GP_manager> Ob_GPmanaer;
    // Kept current by the weapon inventory; set in the scene.
    ComponentRef WeaponBehaviorComponent;
    ComponentRef WeaponPivotComponent;

    // Operations called by other components.
    void ApplyDamage(float damage, engine::Transform* attacker = nullptr, bool isMeleeAttack = false);
    void ApplyDamagePacked(const DamagePacket& packet);
    void HealPlayer(float healAmt, bool isHungryThirsty = false);
    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    void UpdateHitTime();
    void ActivateBulletTime(float duration);
    void OnHeadshotregistry(bool probablistic);
    void SlowMo(int dur);
    void LateHealthUpdatefrom_GPM();
    void RestartMap();
    void gameover();
    void Die();
    void UpdateReticle(bool reticleType);
    void UpdateHitmarker();

    // The operation table's forms: one argument, no attacker, not melee, not hunger or thirst.
    void ApplyDamageByName(float damage) { ApplyDamage(damage); }
    void HealPlayerByName(float healAmt) { HealPlayer(healAmt); }

    // Helpers with no callers.
    bool headshotslowmovalidator() const;
    bool probgen(float prob) const;

    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;

    static void describe(engine::TypeBuilder<krelplayer>& type);

private:
    float now() const;
    GP_manager* manager() const;
    void collectHealthTexts(const engine::SceneObject& from);
    void findReferences();
    void setUpAudioSources();
    void setUpHeadsUp();
    void showHealthValue();
    void painFlash(engine::Color color);
    void playPainSound(float damage);
    void kickView(float damage);
    void playClip(engine::AudioSource* source, const engine::AudioClipRef& clip);
    bool tryBlock(float& damage, const engine::Transform& attacker, bool isMeleeAttack);

    void updateMenuAndPause();
    void updateBulletTime();
    void updateZoomDelay();
    void updateRegeneration();
    void updateHunger();
    void updateThirst();
    void updateSightZoom();
    void updateCrosshairSize();
    void updateCrosshairVisibility();
    void updateUse();
    void chooseWeaponPickupReticle();
    void restoreAimingReticle();

    engine::Sequence bulletTime(float duration);
    engine::Sequence slowMotion(int dur);

    krelRigidBodyWalker* walker() const { return FPSWalkerComponent.get(); }
    // The third-person camera's distance out from the player's head.
    float cameraDistance() const;
    // Stops the walker's input and sprint, at death and restart.
    void stopWalker();
    engine::Component* weapon() const { return WeaponBehaviorComponent.get(); }
    engine::SceneObject* camera() const { return mainCamTransform.get(); }
    bool thirdPerson() const;

    // The aiming, weapon-motion and inventory fields read every frame, resolved at creation; the
    // current weapon's whenever it changes.
    struct FrameFields {
        engine::FieldHandle zoomMode, reloading;                           // the sights
        engine::FieldHandle deadzoneZooming, deadzoneLooking, swayLeadingMode;  // the weapon pivot
        engine::FieldHandle switching;                                      // the inventory
        engine::Ref<engine::Component> pivotFor;
        bool pivotResolved = false;
    };
    FrameFields frameFields_;
    WeaponFields weaponFields_;
    void resolveFrameFields();
    void followWeapon();
    engine::Ref<GP_manager> pauseKeeper_;
    bool scopeShown_ = false;  // the manager's sniper scope view is up for our zoom  // the scene's gameplay manager, which owns pause
    engine::Color healthTextColor_ = engine::Color::white;  // the health text's own colour
    bool dead_ = false;  // Die has run; it runs once
};

}  // namespace game
