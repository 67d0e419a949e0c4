#pragma once
// On the pivot between the camera and the weapon: turns the weapon about a pivot point for the
// vertical bob, the jump and landing clips, and the optional dead-zone aiming in which the
// weapon moves across the screen before the view turns.
#include <string_view>

#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace game {

class Ironsights;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class krelRigidBodyWalker;
class krelplayer;

class WeaponPivot : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    ObjectRef pivot;
    ObjectRef childTransform;
    bool noDeadzoneAiming = false;
    bool deadzoneLooking = false;
    bool deadzoneZooming = false;
    bool swayLeadingMode = false;
    bool swayLeadingFollowCrosshair = true;
    float verticalSpeed = 1;
    float horizontalSpeed = 1;
    float swayAmount = 1;
    float neutralSpeed = 0.2f;
    float animSpeed = 1;
    float maxFreeAimFOV = 15;
    // Offsets animated by the pivot clips.
    engine::Vec3 mouseOffsetTarg;
    engine::Vec3 animOffsetTarg;
    float sumX = 0, sumY = 0, x = 0, y = 0;

    engine::Ref<engine::ClipPlayer> AnimationComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<Ironsights> IronsightsComponent;

    void PlayAnim();
    void PlayJumpAnim();
    void PlayLandAnim();
    void ToggleDeadzoneZooming() { deadzoneZooming = !deadzoneZooming; }
    void ToggleSwayLeadingMode() { swayLeadingMode = !swayLeadingMode; }

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<WeaponPivot>& type);

private:
    void playAirClip(std::string_view name);
    void updateDeadzoneMode(float now);
    void updateDeadzoneLook(float timeScale);
    void HorizontalLook(float excess, float timeScale);
    void VerticalLook(float excess, float timeScale);
    void updateNeutral(float dt);
    void turnWeapon();

    bool suspended_ = false;  // dead-zone looking set aside by a sprint, crawl, climb or zoom
    float xVelocity_ = 0, yVelocity_ = 0;
    engine::Vec3 pivotRest_, childRest_;
};

}  // namespace game
