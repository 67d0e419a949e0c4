// The player's frame: menu and pause, sight zoom, crosshair and hit marker, and the use ray.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/missions/gp_manager.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/smooth_mouse_look.h"
#include "game/enemies/enemy_calls.h"
#include "game/missions/main_menu_calls.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"

namespace game {
namespace {

void setImageEnabled(const engine::Ref<engine::UiImage>& image, bool enabled) {
    if (engine::UiImage* i = image.get()) i->setEnabled(enabled);
}

// The NPC behaviour of a hit object: its own, or the one its hit-location part names.
engine::Component* behaviourOf(const engine::SceneObject& hitObject) {
    // The object's own behaviour wins; the climb through its parents is only for hit-location
    // parts.
    if (engine::Component* ai = hitObject.getComponent(enemy_calls::AI)) return ai;
    // A hit location keeps its character's behaviour in a reference that only typed code reads;
    // the character's behaviour is found up the body's hierarchy instead.
    if (hitObject.getComponent(enemy_calls::LocationDamage))
        for (const engine::SceneObject* o = hitObject.parent(); o; o = o->parent())
            if (engine::Component* ai = o->getComponent(enemy_calls::AI)) return ai;
    return nullptr;
}

}  // namespace

// Menu and pause both stop the clock by setting its scale to 0, and each first saves the running
// scale so that it can be put back. A current scale above 0 is what tells stopping from resuming.
void krelplayer::updateMenuAndPause() {
    const InputControl* input = InputComponent.get();
    if (!input) return;
    engine::Clock& clock = world().clock();
    engine::Component* menu = MainMenuComponent.get();
    if (input->menuPress && menu && flagOf(menu, main_menu_calls::useMainMenu)) {
        menuDisplayed = !menuDisplayed;
        menu->setEnabled(menuDisplayed);
        // Closing the menu also ends a pause, so the branch below restarts time at menuTime.
        if (!menuDisplayed) paused = false;
        if (clock.timeScale() > 0.0f) {
            // Saves whatever scale was running, which may be the 0.2 of slow motion; slowMotion
            // corrects the saved value if it ends while time is stopped.
            if (!paused) menuTime = clock.timeScale();
            clock.setTimeScale(0.0f);
        } else {
            // Opening the menu during a pause comes here, because time has already stopped, and
            // keeps the scale at 0.
            clock.setTimeScale(paused ? 0.0f : menuTime);
        }
    }
    // A gameplay manager owns pause with its screen and resume; the player's own toggle would
    // undo it, or stop the clock with no screen to resume from.
    if (input->pausePress && !menuDisplayed && !pauseKeeper_) {
        if (clock.timeScale() > 0.0f) {
            paused = true;
            pauseTime = clock.timeScale();
            clock.setTimeScale(0.0f);
        } else {
            clock.setTimeScale(pauseTime);
            paused = false;
        }
    }
}

// 0 hold, 1 toggle, 2 both: the sights' zoom modes in the order they are declared.
void krelplayer::updateZoomDelay() {
    if (!frameFields_.zoomMode) return;
    const int mode = static_cast<int>(frameFields_.zoomMode.number(2.0f));
    // The delay is the longest press that still counts as a tap in updateSightZoom. At 0 any
    // release lowers the sights, at 999 practically none does, and at 0.4 a tap leaves them up
    // while a longer hold lowers them on release.
    zoomDelay = mode == 0 ? 0.0f : mode == 1 ? 999.0f : 0.4f;
}

// Turns the zoom button into the zoomed state. zoomStartState and zoomEndState mark which edge was
// handled last, so the press and release branches each run once per change rather than on each
// frame.
void krelplayer::updateSightZoom() {
    const InputControl* input = InputComponent.get();
    const bool zoomHold = input && input->zoomHold;
    // Releasing the button ends a block, including one that ApplyDamage left set when a hit
    // cancelled it. Until then the sights cannot come back up.
    if (!zoomHold) blockState = false;
    // Losing any of these conditions counts as a release, so starting a reload can lower the
    // sights. If the button is still held when the reload ends, that counts as a new press.
    const bool allowed = zoomHold && weaponFields_.canZoom.flag() && !blockState && !frameFields_.reloading.flag() &&
                         !(walker() && (walker()->proneMove || walker()->hideWeapon));
    const float time = now();
    // The tap limit shrinks with the clock: 0.4 becomes 0.08 at a time scale of 0.2.
    const float delay = zoomDelay * world().clock().timeScale();
    GP_manager* gp = manager();
    const bool sniper = gp && PlayerPref::CurrentWeaponName == "Sniper";

    if (allowed && !zoomStartState) {
        zoomStart = time;
        zoomStartState = true;
        zoomEndState = false;
        if (zoomEnd - time < delay) {
            // A press flips the state, which is how a second tap lowers sights that the first one
            // left raised.
            zoomed = !zoomed;
            if (sniper && zoomed) {
                gp->Zoom_in1();
                gp->CrossHairHide();
                if (engine::SceneObject* cross = gp->GPMain.crossHair1.get()) cross->setActive(false);
                scopeShown_ = true;
            }
        }
    } else if (!allowed && !zoomEndState) {
        zoomEnd = time;
        zoomEndState = true;
        zoomStartState = false;
        // With a delay of 0.4, pressing at 10.0 and releasing at 10.2 keeps the sights up;
        // releasing at 10.6 lowers them.
        if (time - zoomStart > delay) zoomed = false;
    }

    // Sights left up by a tap would survive the release branch, so moving prone lowers them
    // outright. The two flags are put in their released state, ready for the next press.
    if (walker() && walker()->proneMove) {
        zoomStartState = false;
        zoomEndState = true;
        zoomed = false;
    }
    // However the sights came down (toggled off, released, prone, a sprint), the scope view goes
    // with them: left up, it would hide the controls and keep most buttons unread.
    if (scopeShown_ && !zoomed) {
        if (gp) {
            gp->Zoom_out();
            if (engine::SceneObject* cross = gp->GPMain.crossHair1.get()) cross->setActive(false);
        }
        scopeShown_ = false;
    }
    if (zoomed) {
        if (gp) gp->DisbleCrossHair();
        zoomBtnState = false;
    } else {
        if (gp) gp->EnableCrossHair();
        // zoomBtnState makes this run only on the first frame after the sights drop.
        // updateCrosshairVisibility waits 0.2 seconds from zoomStopTime before showing the
        // crosshair again.
        if (!zoomBtnState) {
            zoomStopTime = time;
            zoomBtnState = true;
        }
    }
}

void krelplayer::updateCrosshairSize() {
    const float width = static_cast<float>(world().screen().width);
    // The size is a share of the screen width: 0.05 on a 1920 pixel screen gives a 96 pixel
    // square, starting at -48 so that it is centred.
    const float size = crosshairSize * width;
    // Testing both values catches a resized screen as well as a changed crosshairSize, and skips
    // the layout work otherwise.
    if (width == oldWidth && crossRect.width == size) return;
    crossRect = {-size / 2.0f, -size / 2.0f, size, size};
    for (const engine::Ref<engine::UiImage>& image : {CrosshairGuiTexture, hitmarkerGuiTexture})
        if (engine::UiImage* i = image.get())
            if (auto* rect = i->object().getComponent<engine::RectTransform>()) {
                rect->anchoredPosition = {0.0f, 0.0f};
                rect->sizeDelta = {size, size};
            }
    oldWidth = width;
}

void krelplayer::UpdateHitmarker() {
    // The marker stays up for 0.3 seconds after UpdateHitTime. hitMarkerState limits the sound to
    // once per hit, and melee weapons or swings show no marker.
    if (now() < hitTime + 0.3f) {
        const bool melee = weaponFields_.meleeSwingDelay.number() != 0.0f || weaponFields_.meleeActive.flag();
        if (!hitMarkerState && !melee) {
            setImageEnabled(hitmarkerGuiTexture, true);
            if (engine::AudioSource* marker = hitmarkfx.get(); marker && PlayerPref::IsSoundOn)
                marker->playOneShot(hitMarker, 1.0f);
            hitMarkerState = true;
        }
    } else {
        hitMarkerState = false;
        setImageEnabled(hitmarkerGuiTexture, false);
    }
}

// Works in two stages: first the crosshair image is switched on or off when its state changes,
// then its opacity is chosen on each call. An enabled image can therefore still be invisible at
// alpha 0.
void krelplayer::updateCrosshairVisibility() {
    const WeaponFields& gun = weaponFields_;
    const bool third = thirdPerson();
    const bool blocking = gun.zoomIsBlock.flag();
    const bool reloading = frameFields_.reloading.flag();
    const float time = now();

    // Third person overrides everything else here, so reloading or zooming does not rule the
    // crosshair out there.
    const bool mayShow = (!reloading && (!zoomed || (dzAiming && !blocking) ||
                                         gun.showZoomedCrosshair.flag())) ||
                         third;
    if (mayShow) {
        // A weapon that reloads its whole clip at once is ready straight away. Others wait out the
        // last reload step: one begun at 10.0 and lasting 0.5 holds the crosshair back until after
        // 10.5.
        const bool clipReady = gun.bulletsPerClip.number() == gun.bulletsToReload.number() ||
                               gun.reloadLastStartTime.number() + gun.reloadLastTime.number() < time;
        if (clipReady && time > zoomStopTime + 0.2f && !crosshairVisibleState) {
            setImageEnabled(CrosshairGuiTexture, true);
            crosshairVisibleState = true;
        }
    } else if ((gun.meleeSwingDelay.number() == 0.0f || blocking) && !gun.unarmed.flag() &&
               crosshairVisibleState) {
        setImageEnabled(CrosshairGuiTexture, false);
        crosshairVisibleState = false;
    }

    GP_manager* gp = manager();
    if (!crosshairEnabled) {
        if (gp) gp->CrossHairHide();
        // UpdateReticle copies reticleColor to the image, so the zero alpha keeps the aiming
        // reticle unseen when it is put back.
        reticleColor.a = 0.0f;
        return;
    }
    // The first matching case decides. Without showAimingCrosshair, or when no case applies, alpha
    // stays 0.
    float alpha = 0.0f;
    if (gun.showAimingCrosshair.flag()) {
        if (!frameFields_.deadzoneZooming.flag())
            alpha = frameFields_.deadzoneLooking.flag() ? 0.5f : 0.25f;
        else if (third)
            alpha = 0.25f;
        else if (zoomed)
            alpha = 0.5f;
        else if (frameFields_.swayLeadingMode.flag())
            alpha = 0.25f;
    }
    reticleColor.a = alpha;
    if (engine::UiImage* cross = CrosshairGuiTexture.get()) cross->color = reticleColor;
    if (gp) gp->CrossHairShow();
}

// True shows the aiming reticle, false the pick-up one. Callers choose pickupTex before passing
// false, since it is copied to the image here. crosshairTextureState records that the pick-up
// picture is up, so restoreAimingReticle acts only when there is something to undo.
void krelplayer::UpdateReticle(bool reticleType) {
    engine::UiImage* cross = CrosshairGuiTexture.get();
    if (reticleType) {
        if (cross) {
            cross->picture = aimingReticle;
            cross->color = reticleColor;
        }
        crosshairTextureState = false;
    } else {
        if (cross) {
            cross->picture = pickupTex;
            cross->color = pickupReticleColor;
        }
        crosshairTextureState = true;
    }
}

void krelplayer::restoreAimingReticle() {
    if (crosshairTextureState) UpdateReticle(true);
}

// Places the crosshair where the view ray lands, or at the screen centre when neither deadzone
// aiming nor raycastCrosshair applies or the player is unarmed.
void krelplayer::onLateUpdate() {
    engine::SceneObject* cam = camera();
    const engine::Screen& screen = world().screen();
    const bool aimRay = ((MouseLookComponent && MouseLookComponent->dzAiming) || raycastCrosshair) &&
                        !weaponFields_.unarmed.flag();
    crosshairPos = {0.5f, 0.5f, 0.0f};
    if (aimRay && cam) {
        const engine::Transform& view = cam->transform();
        // With nothing hit within 100 units, a point 2000 units ahead stands for the aim.
        engine::Vec3 point = view.position() + view.forward() * 2000.0f;
        if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world()))
            if (const auto found = physics->raycast(view.position(), view.forward(), 100.0f, rayMask)) point = found->point;
        if (const engine::Camera* lens = cam->getComponent<engine::Camera>()) {
            camCrosshairPos = lens->worldToScreenPoint(point);
            // Pixels become shares of the screen, so 960 on a 1920 pixel width gives 0.5, matching
            // the centre default.
            crosshairPos = {camCrosshairPos.x / static_cast<float>(screen.width),
                            camCrosshairPos.y / static_cast<float>(screen.height), 0.0f};
        }
    }
    // The share of the remaining distance covered in this frame. A 0.005 second frame gives 0.4;
    // from 0.0125 seconds upwards the clamp gives 1 and the crosshair jumps straight to its
    // target.
    const float ease = engine::clamp(world().clock().smoothDeltaTime() * 20.0f * 4.0f, 0.0f, 1.0f);
    if (engine::SceneObject* cross = CrosshairGuiObjInstance.get()) {
        const engine::Vec3 at = cross->transform().position();
        cross->transform().setPosition(at + (crosshairPos - at) * ease);
        // Copied after the crosshair has moved, so the two stay together.
        if (engine::SceneObject* marker = hitmarkerGuiObjInstance.get())
            marker->transform().setPosition(cross->transform().position());
    }
    hitmarkerColor.a = 0.2f;
    if (engine::UiImage* marker = hitmarkerGuiTexture.get()) marker->color.a = 0.2f;
}

// Tracks the use button, casts the use ray, then picks up, commands or shows the matching reticle.
// pickUpBtnState carries over from the previous call and means the button was up then, so together
// with useHold it marks the first frame of a press.
void krelplayer::updateUse() {
    const InputControl* input = InputComponent.get();
    const bool useHold = input && input->useHold;
    const float time = now();

    if (!useHold && useState) {
        useState = false;
        useReleaseTime = time;
    }
    if (!useHold) pressButtonUpState = false;
    if (useHold && !useState) {
        usePressTime = time;
        // The ray for this frame has not been cast yet, so this remembers what the previous one
        // hit. A pick-up below requires the ray to be on that same collider.
        objToPickup = hit.valid() ? hit.collider.get() : nullptr;
        useState = true;
    }

    krelRigidBodyWalker* walk = walker();
    // Using is also blocked while moving at a run and for 0.4 seconds after a sprint stops.
    const bool busy = frameFields_.reloading.flag() || weaponFields_.lastReload.flag() || frameFields_.switching.flag() ||
                      (walk && (walk->holdingObject || (walk->canRun && walk->inputY != 0.0f) ||
                                time <= walk->sprintStopTime + 0.4f));
    engine::SceneObject* cam = camera();
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (busy || !cam || !physics) {
        canBackstab = false;
        restoreAimingReticle();
        // Each exit renews this, otherwise the next call would misjudge whether the button had
        // just gone down.
        pickUpBtnState = !useHold;
        return;
    }

    const engine::Transform& view = cam->transform();
    const bool third = thirdPerson();
    const engine::Vec3 along = view.forward();
    // The third-person ray starts half a unit past the camera distance, so things between the
    // camera and the player are not picked.
    const engine::Vec3 from =
        third ? view.position() + along * (cameraDistance() + 0.5f)
              : view.position();
    hit = VitalsRayHit::from(
        physics->raycast(from, along, reachDistance + (walk ? walk->playerHeightMod : 0.0f), rayMask));

    if (!hit.valid()) {
        canBackstab = false;
        restoreAimingReticle();
        // With nothing in reach, a fresh press can send followers to a point up to 500 units away.
        // The hit must be on layer 0, and orders are at least half a second apart.
        if (time > moveCommandedTime + 0.5f) {
            hit2 = VitalsRayHit::from(physics->raycast(from, along, 500.0f, rayMask));
            if (hit2.valid() && hit2.object->layer() == 0 && pickUpBtnState && useHold) {
                engine::callOperation(NPCRegistryComponent.get(), enemy_calls::MoveFolowingNpcs, hit2.point);
                moveCommandedTime = time;
            }
        }
        pickUpBtnState = !useHold;
        return;
    }

    engine::SceneObject& target = *hit.object;
    engine::Collider* collider = hit.collider.get();
    engine::Component* behaviour = target.layer() == 13 ? behaviourOf(target) : nullptr;
    canBackstab = false;
    if (behaviour) {
        AIComponent = behaviour;
        const engine::Component* damage = behaviour->object().getComponent(enemy_calls::CharacterDamage);
        // A backstab needs a weapon with a swing delay, a target whose back is turned and a target
        // that still has health.
        canBackstab = weaponFields_.meleeSwingDelay.number() > 0.0f && flagOf(behaviour, enemy_calls::playerIsBehind) &&
                      numberOf(damage, enemy_calls::characterHitPoints) > 0.0f;
    }

    if (target.compareTag("Usable")) {
        if (pickUpBtnState) {
            // A tap acts just after its release: pressed at 10.0 and released at 10.1, it passes
            // on the next frame, as -0.1 is under 0.4 and the time is before 10.4. A press held
            // beyond 0.4 seconds picks up nothing when released.
            if (usePressTime - useReleaseTime < 0.4f && time < usePressTime + 0.4f && objToPickup == collider) {
                collider->object().sendMessageUpwards(player_calls::PickUpItemMessage, &object(),
                                                      engine::MessageOptions::DontRequireReceiver);
                collider->object().sendMessageUpwards(player_calls::ActivateObjectMessage, {},
                                                      engine::MessageOptions::DontRequireReceiver);
                pickUpBtnState = false;
                if (walk) walk->cancelSprint = true;
                // Puts the press far in the past, so the same tap cannot trigger a second pick-up
                // on the next frame.
                usePressTime = -8;
                objToPickup = nullptr;
            }
        }
        // Tested again because a pick-up just above clears it, and the prompt for the item taken
        // should not be shown.
        if (pickUpBtnState) {
            namespace w = weapon_calls;
            if (target.getComponent(w::WeaponPickup)) {
                chooseWeaponPickupReticle();
            } else if (engine::Component* health = target.getComponent(w::HealthPickUpItem.receiver)) {
                engine::callOperation(health, w::HealthPickUpItem, &object());
                pickupTex = pickupReticle;
            } else if (engine::Component* ammo = target.getComponent(w::AmmoPickUpItem.receiver)) {
                engine::callOperation(ammo, w::AmmoPickUpItem);
                pickupTex = pickupReticle;
            }
            UpdateReticle(false);
        }
    } else {
        objToPickup = nullptr;
        if (behaviour) {
            // Only an enabled behaviour of faction 1 that accepts follow orders gets the prompt.
            // Others show the aiming reticle.
            if (numberOf(behaviour, enemy_calls::factionNum) == 1.0f && flagOf(behaviour, enemy_calls::followOnUse) &&
                behaviour->enabled()) {
                pickupTex = pickupReticle;
                UpdateReticle(false);
                if (pickUpBtnState && useHold) {
                    engine::callOperation(behaviour, enemy_calls::CommandNPC);
                    // One press gives one order; the button must be released before another is
                    // sent.
                    pickUpBtnState = false;
                    if (walk) walk->cancelSprint = true;
                }
            } else {
                UpdateReticle(true);
            }
        } else {
            restoreAimingReticle();
        }
    }
    pickUpBtnState = !useHold;
}

// A full inventory offers a swap. Whether the offered weapon is already owned needs the inventory's
// weapon order, which holds objects that only its own typed code can follow; until then the
// refusal reticle is never chosen.
void krelplayer::chooseWeaponPickupReticle() {
    const engine::Component* inventory = PlayerWeaponsComponent.get();
    // An inventory holding 10 weapons with a limit of 10 counts as full.
    const bool full = inventory &&
                      numberOf(inventory, weapon_calls::inventory::totalWeapons) ==
                          numberOf(inventory, weapon_calls::inventory::maxWeapons);
    pickupTex = full && useSwapReticle ? swapReticle : pickupReticle;
}

}  // namespace game
