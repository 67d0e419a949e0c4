/*
 * Sets the player up at creation and runs its steps every frame. Creation reads the saved health,
 * settles which gameplay manager to use, frees the rig from its template root, looks up the
 * components it works with and builds the heads-up instances last. The lookups are kept in members
 * that may be null, so users of them test first. Each update rebinds the weapon's field handles
 * before the other steps run, and those steps share the same members rather than passing values
 * along.
 */
#include "game/player/krelplayer.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/missions/gp_manager.h"
#include "game/missions/main_menu_calls.h"
#include "game/enemies/enemy_calls.h"
#include "game/menus/menu_calls.h"
#include "game/player/pain_fade.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/vitals_templates.h"
#include "game/state/player_pref.h"

namespace game {

// Publishes members and operations under string names, which is how code that doesn't know this
// type reaches them. The strings are the keys: a C++ member can be renamed freely, but a changed
// string breaks whoever looks it up. Damage and healing are bound to their one-argument forms
// because the full methods take more arguments.
void krelplayer::describe(engine::TypeBuilder<krelplayer>& type) {
    type.field("hitPoints", &krelplayer::hitPoints)
        .field("maximumHitPoints", &krelplayer::maximumHitPoints)
        .field("invulnerable", &krelplayer::invulnerable)
        .field("showHpUnderZero", &krelplayer::showHpUnderZero)
        .field("regenerateHealth", &krelplayer::regenerateHealth)
        .field("maxRegenHealth", &krelplayer::maxRegenHealth)
        .field("healthRegenDelay", &krelplayer::healthRegenDelay)
        .field("healthRegenRate", &krelplayer::healthRegenRate)
        .field("timeLastDamaged", &krelplayer::timeLastDamaged)
        .field("usePlayerHunger", &krelplayer::usePlayerHunger)
        .field("maxHungerPoints", &krelplayer::maxHungerPoints)
        .field("hungerInterval", &krelplayer::hungerInterval)
        .field("hungerPoints", &krelplayer::hungerPoints)
        .field("starveInterval", &krelplayer::starveInterval)
        .field("starveDmgAmt", &krelplayer::starveDmgAmt)
        .field("usePlayerThirst", &krelplayer::usePlayerThirst)
        .field("maxThirstPoints", &krelplayer::maxThirstPoints)
        .field("thirstInterval", &krelplayer::thirstInterval)
        .field("thirstPoints", &krelplayer::thirstPoints)
        .field("thirstDmgInterval", &krelplayer::thirstDmgInterval)
        .field("thirstDmgAmt", &krelplayer::thirstDmgAmt)
        .field("PainColor", &krelplayer::PainColor)
        .field("painTexture", &krelplayer::painTexture)
        .field("painScreenKickAmt", &krelplayer::painScreenKickAmt)
        .field("painLittle", &krelplayer::painLittle)
        .field("painBig", &krelplayer::painBig)
        .field("painDrown", &krelplayer::painDrown)
        .field("die", &krelplayer::die)
        .field("dieDrown", &krelplayer::dieDrown)
        .field("hitMarker", &krelplayer::hitMarker)
        .field("jumpfx", &krelplayer::jumpfx)
        .field("catchBreath", &krelplayer::catchBreath)
        .field("gasp", &krelplayer::gasp)
        .field("painFadeObj", &krelplayer::painFadeObj)
        .field("levelLoadFadeObj", &krelplayer::levelLoadFadeObj)
        .field("DeathScreen", &krelplayer::DeathScreen)
        .field("allowBulletTime", &krelplayer::allowBulletTime)
        .field("bulletTimeActive", &krelplayer::bulletTimeActive)
        .field("sloMoMoveSpeed", &krelplayer::sloMoMoveSpeed)
        .field("blockState", &krelplayer::blockState)
        .field("blockParticles", &krelplayer::blockParticles)
        .field("blockParticlesPos", &krelplayer::blockParticlesPos)
        .field("zoomed", &krelplayer::zoomed)
        .field("zoomDelay", &krelplayer::zoomDelay)
        .field("dzAiming", &krelplayer::dzAiming)
        .field("reachDistance", &krelplayer::reachDistance)
        .field("rayMask", &krelplayer::rayMask)
        .field("canBackstab", &krelplayer::canBackstab)
        .field("crosshairEnabled", &krelplayer::crosshairEnabled)
        .field("useSwapReticle", &krelplayer::useSwapReticle)
        .field("crosshairSize", &krelplayer::crosshairSize)
        .field("aimingReticle", &krelplayer::aimingReticle)
        .field("hitmarkerReticle", &krelplayer::hitmarkerReticle)
        .field("pickupReticle", &krelplayer::pickupReticle)
        .field("swapReticle", &krelplayer::swapReticle)
        .field("noPickupReticle", &krelplayer::noPickupReticle)
        .field("reticleColor", &krelplayer::reticleColor)
        .field("pickupReticleColor", &krelplayer::pickupReticleColor)
        .field("hitmarkerColor", &krelplayer::hitmarkerColor)
        .field("raycastCrosshair", &krelplayer::raycastCrosshair)
        .field("menuDisplayed", &krelplayer::menuDisplayed)
        .field("paused", &krelplayer::paused)
        .field("restarting", &krelplayer::restarting)
        .field("ammoGuiObj", &krelplayer::ammoGuiObj)
        .field("showAmmo", &krelplayer::showAmmo)
        .field("healthGuiObj", &krelplayer::healthGuiObj)
        .field("helpGuiObj", &krelplayer::helpGuiObj)
        .field("CrosshairGuiObj", &krelplayer::CrosshairGuiObj)
        .field("hitmarkerGuiObj", &krelplayer::hitmarkerGuiObj)
        .field("removePrefabRoot", &krelplayer::removePrefabRoot)
        .field("showHealth", &krelplayer::showHealth)
        .field("showHelpText", &krelplayer::showHelpText)
        .field("weaponObj", &krelplayer::weaponObj)
        .field("Ob_GPmanaer", &krelplayer::Ob_GPmanaer)
        .field("WeaponBehaviorComponent", &krelplayer::WeaponBehaviorComponent)
        .field("WeaponPivotComponent", &krelplayer::WeaponPivotComponent)
        .operation(player_calls::ApplyDamage, &krelplayer::ApplyDamageByName)
        .operation(player_calls::HealPlayer, &krelplayer::HealPlayerByName)
        .operation("UpdateHunger", &krelplayer::UpdateHunger)
        .operation("UpdateThirst", &krelplayer::UpdateThirst)
        .operation(player_calls::UpdateHitTime, &krelplayer::UpdateHitTime)
        .operation(player_calls::ActivateBulletTime, &krelplayer::ActivateBulletTime)
        .operation(player_calls::OnHeadshotregistry, &krelplayer::OnHeadshotregistry)
        .operation("SlowMo", &krelplayer::SlowMo)
        .operation(player_calls::LateHealthUpdatefrom_GPM, &krelplayer::LateHealthUpdatefrom_GPM)
        .operation(player_calls::RestartMap, &krelplayer::RestartMap)
        .operation(player_calls::gameover, &krelplayer::gameover)
        .operation(player_calls::Die, &krelplayer::Die)
        .operation("UpdateReticle", &krelplayer::UpdateReticle)
        .operation("UpdateHitmarker", &krelplayer::UpdateHitmarker);
}

// Narrows the clock's time to float, the type of the time stamps kept in the members. A float
// holds about seven digits, so very short intervals get coarser as the time grows.
float krelplayer::now() const { return static_cast<float>(world().clock().time()); }

// A missing camera control counts as first person.
bool krelplayer::thirdPerson() const {
    const CameraControl* control = CameraControlComponent.get();
    return control && control->thirdPersonActive;
}

// Adds the two parts of the distance: a zoomDistance of 2 and a currentDistance of 0.5 give 2.5.
// Without a camera control the result is 0, as if the camera sat at the head.
float krelplayer::cameraDistance() const {
    const CameraControl* control = CameraControlComponent.get();
    return control ? control->zoomDistance + control->currentDistance : 0.0f;
}

// Does nothing when no walker was found. The sprint is not ended here: a flag is raised that the
// walker has to act on.
void krelplayer::stopWalker() {
    if (krelRigidBodyWalker* walk = walker()) {
        walk->inputX = walk->inputY = 0.0f;
        walk->cancelSprint = true;
    }
}

// May return null, so callers test the result before using it.
GP_manager* krelplayer::manager() const { return Ob_GPmanaer.get(); }

// The order matters: health is loaded before it is handed to the manager, the manager is settled
// before the heads-up step calls it, and the rig is detached before references are looked up.
void krelplayer::onCreate() {
    // The saved values are whole numbers held to 0 to 500: 650 becomes 500 and -20 becomes 0.
    // Health and maximum are limited separately, so nothing here keeps health at or below the
    // maximum.
    hitPoints = static_cast<float>(std::clamp(PlayerPref::Health, 0, 500));
    maximumHitPoints = static_cast<float>(std::clamp(PlayerPref::MaxHealth, 0, 500));

    // Only with this preference set is the manager looked up by name, and then a failed search
    // clears the reference. Otherwise Ob_GPmanaer keeps the value it was given in the scene, which
    // may be null.
    if (PlayerPref::is_apply_chang) {
        engine::SceneObject* managerObject = world().find("GP_Manager");
        Ob_GPmanaer = managerObject ? managerObject->getComponent<GP_manager>() : nullptr;
    }
    if (GP_manager* gp = manager()) gp->Health(hitPoints);
    // Kept apart from Ob_GPmanaer: when that one is null, a search of the world supplies the
    // manager used for pausing, while manager() still returns null.
    pauseKeeper_ = manager() ? manager() : world().findComponent<GP_manager>(true);

    // The template root only carries the rig into the scene; the rig lives on without it.
    if (engine::SceneObject* root = object().parent(); removePrefabRoot && root) {
        // Iterates over a copy, because setParent(nullptr) takes each child out of the very list
        // being walked. This object is itself one of the children, so all of them must be detached
        // before the root is destroyed.
        const std::vector<engine::SceneObject*> children(root->children().begin(), root->children().end());
        for (engine::SceneObject* child : children) child->setParent(nullptr);
        world().destroy(*root);
    }

    // Runs after the detaching, so the camera parent it reads is the one that remains in play.
    findReferences();
    setUpAudioSources();

    // The time scale belongs to the world's clock, not to the player, so a slowed or stopped value
    // found there would otherwise carry into this life.
    world().clock().setTimeScale(1.0f);
    // Remembers the physics step as it is at creation, before this player has changed anything
    // about it.
    initialFixedTime = world().clock().fixedDeltaTime();
    usePressTime = 0;
    useReleaseTime = -8;

    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world())) {
        // Each pair of layers stops colliding. The pair 12, 12 makes objects on that layer pass
        // through each other, and layer 8 ignores layers 2, 10, 11, 12 and 13. Without a physics
        // world the step is skipped.
        constexpr int pairs[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}};
        for (const auto& pair : pairs) physics->ignoreLayerCollision(pair[0], pair[1]);
    }

    if (engine::SceneObject* fade = createFromTemplate(world(), levelLoadFadeObj))
        engine::callOn(fade, menu_calls::FadeAndLoadLevel, true);  // in from black over 2 s

    setUpHeadsUp();
}

// Follows several chains, each of which may break off early and leave its references unset: the
// main camera to its control, the camera's parent to mouse look and menu, the weapon object to
// effects and inventory, and a named object to the enemy registry.
void krelplayer::findReferences() {
    engine::Camera* mainCamera = engine::Camera::main(world());
    if (mainCamera) mainCamTransform = &mainCamera->object();
    IronsightsComponent = object().getComponent(weapon_calls::Ironsights);
    InputComponent = object().getComponent<InputControl>();
    FPSWalkerComponent = object().getComponent<krelRigidBodyWalker>();
    WorldRecenterComponent = object().getComponent(player_calls::WorldRecenter);
    // camera() reads mainCamTransform, so this block depends on the main camera lookup above.
    if (engine::SceneObject* cam = camera()) {
        CameraControlComponent = cam->getComponent<CameraControl>();
        if (engine::SceneObject* rig = cam->parent()) {
            MouseLookComponent = rig->getComponent<SmoothMouseLook>();
            MainMenuComponent = rig->getComponent(main_menu_calls::MainMenu);
        }
    }
    menuDisplayed = false;
    if (engine::SceneObject* weapons = weaponObj.get()) {
        WeaponEffectsComponent = weapons->getComponent(weapon_calls::WeaponEffects);
        PlayerWeaponsComponent = weapons->getComponent(weapon_calls::PlayerWeapons);
    }
    NPCMgrObj = world().find("NPC Manager");
    if (engine::SceneObject* npcs = NPCMgrObj.get()) NPCRegistryComponent = npcs->getComponent(enemy_calls::EnemyRegistry);
    // Must come last, because the handles are built from the sights and inventory references found
    // above.
    resolveFrameFields();
}

// Binds handles to the components as they are now. The sights and inventory handles are not
// refreshed each frame, so replacing either component calls for another run of this method.
void krelplayer::resolveFrameFields() {
    namespace w = weapon_calls;
    frameFields_.zoomMode = {IronsightsComponent.get(), w::sights::zoomMode};
    frameFields_.reloading = {IronsightsComponent.get(), w::sights::reloading};
    frameFields_.switching = {PlayerWeaponsComponent.get(), w::inventory::switching};
    followWeapon();
}

// The weapon's firing component changes on every switch; the pivot is set in the scene.
void krelplayer::followWeapon() {
    // Returns at once while the weapon stays the same, which makes the call cheap enough for every
    // frame.
    weaponFields_.follow(WeaponBehaviorComponent.get());
    engine::Component* pivot = WeaponPivotComponent.get();
    // pivotFor starts out null, so with no pivot in the scene the comparison alone would already
    // match on the first call. The flag makes sure the handles are built once even then.
    if (frameFields_.pivotResolved && frameFields_.pivotFor.get() == pivot) return;
    namespace p = weapon_calls::pivot;
    frameFields_.deadzoneZooming = {pivot, p::deadzoneZooming};
    frameFields_.deadzoneLooking = {pivot, p::deadzoneLooking};
    frameFields_.swayLeadingMode = {pivot, p::swayLeadingMode};
    frameFields_.pivotFor = pivot;
    frameFields_.pivotResolved = true;
}

// The first source plays effects, the second the hit marker; with fewer the missing ones stay silent.
void krelplayer::setUpAudioSources() {
    // Cleared first so that a second run would not list the same sources twice.
    aSources.clear();
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) {
        // A blend of 0 plays the sound flat, with no distance or direction.
        source->spatialBlend = 0.0f;
        aSources.emplace_back(source);
    }
    otherfx = aSources.size() > 0 ? aSources[0].get() : nullptr;
    hitmarkfx = aSources.size() > 1 ? aSources[1].get() : nullptr;
}

// Instances are made first, then their images are looked up and coloured, and the health display
// is filled last. A template that yields no instance leaves its references null and its steps are
// skipped.
void krelplayer::setUpHeadsUp() {
    if (engine::SceneObject* health = createFromTemplate(world(), healthGuiObj)) {
        health->transform().setPosition({});
        health->transform().setRotation(transform().rotation());
        healthGuiObjInstance = health;
    }
    if (showHelpText) helpGuiObjInstance = createFromTemplate(world(), helpGuiObj);

    // Positions here are fractions of the screen, so 0.5 and 0.5 is the middle.
    const auto placeAtCentre = [this](const Template& asset) -> engine::SceneObject* {
        engine::SceneObject* made = createFromTemplate(world(), asset);
        if (made) made->transform().setPosition({0.5f, 0.5f, 0.0f});
        return made;
    };
    CrosshairGuiObjInstance = placeAtCentre(CrosshairGuiObj);
    hitmarkerGuiObjInstance = placeAtCentre(hitmarkerGuiObj);
    if (engine::SceneObject* cross = CrosshairGuiObjInstance.get()) CrosshairGuiTexture = cross->getComponent<engine::UiImage>();
    if (engine::SceneObject* marker = hitmarkerGuiObjInstance.get())
        hitmarkerGuiTexture = marker->getComponent<engine::UiImage>();
    if (engine::UiImage* cross = CrosshairGuiTexture.get()) cross->picture = aimingReticle;
    if (engine::UiImage* marker = hitmarkerGuiTexture.get()) {
        marker->picture = hitmarkerReticle;
        // Starts hidden, since no hit has landed yet.
        marker->setEnabled(false);
    }
    // Overrides the alpha given in the scene: a reticle set to 0.8 there still starts at 0, and
    // the pick-up reticle at 0.5. Only red, green and blue carry over.
    reticleColor.a = 0.0f;
    pickupReticleColor.a = 0.5f;
    if (crosshairEnabled) {
        if (engine::UiImage* marker = hitmarkerGuiTexture.get()) marker->color = hitmarkerColor;
        if (GP_manager* gp = manager()) gp->CrossHairShow();
    } else {
        // Both images end up fully transparent: the marker takes reticleColor, whose alpha was set
        // to 0 above. The objects themselves stay in place.
        if (engine::UiImage* cross = CrosshairGuiTexture.get()) cross->color = reticleColor.withAlpha(0.0f);
        if (engine::UiImage* marker = hitmarkerGuiTexture.get()) marker->color = reticleColor;
        if (GP_manager* gp = manager()) gp->CrossHairHide();
    }

    HealthText2.clear();
    if (engine::SceneObject* health = healthGuiObjInstance.get()) {
        // Looks on the instance's own object only, while collectHealthTexts also walks its
        // children.
        HealthText = health->getComponent(player_calls::HealthText);
        collectHealthTexts(*health);
        if (engine::Component* text = HealthText.get()) healthGuiText = text->object().getComponent<engine::Text>();
        // Taken before the text is recoloured, so the original colour stays known.
        if (engine::Text* text = healthGuiText.get()) healthTextColor_ = text->color;
        setOn(HealthText.get(), player_calls::healthGui, hitPoints);
        // When the instance has its own health text, index 0 is the HealthText just written and
        // index 1 is the next one down the tree. Further entries are not filled here.
        if (HealthText2.size() > 1) setOn(HealthText2[1].get(), player_calls::healthGui, hitPoints);
        // Hidden only after being built and filled, so the references above are set even when
        // health is not shown.
        if (!showHealth) health->setActive(false);
    }
    _canvas = world().find("Canvas_Main");
}

// Every health text in the instance, the instance's own first.
void krelplayer::collectHealthTexts(const engine::SceneObject& from) {
    // Compares type names because the class is known here only by name. An object's own components
    // are added before its children are visited, which gives the order that index 1 in
    // setUpHeadsUp relies on.
    for (const auto& component : from.components())
        if (!component->isDead() && component->typeName() == player_calls::HealthText) HealthText2.emplace_back(component.get());
    for (engine::SceneObject* child : from.children()) collectHealthTexts(*child);
}

// Reads the preferences again with the same limits as onCreate. The current hit points are
// replaced, not adjusted, so any change made to them since creation is lost unless the preference
// holds it.
void krelplayer::LateHealthUpdatefrom_GPM() {
    hitPoints = static_cast<float>(std::clamp(PlayerPref::Health, 0, 500));
    maximumHitPoints = static_cast<float>(std::clamp(PlayerPref::MaxHealth, 0, 500));
    // The display was filled before the manager set the difficulty's health.
    showHealthValue();
}

void krelplayer::onUpdate() {
    // Comes first so that later steps read the weapon held now; after a switch the old handles
    // would still point at the previous one.
    followWeapon();
    updateMenuAndPause();
    updateBulletTime();
    updateZoomDelay();
    updateRegeneration();
    updateHunger();
    updateThirst();
    updateSightZoom();
    updateCrosshairSize();
    // Also registered as an operation, so it can run outside this sequence as well.
    UpdateHitmarker();
    updateCrosshairVisibility();
    updateUse();
}

}  // namespace game
