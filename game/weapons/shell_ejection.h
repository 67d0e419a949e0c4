#pragma once
// On every pooled cartridge case: its spin, its ride with the gun for a moment after ejection,
// its landing sound (once) and its return to the pool when its time is up.
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace engine {
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

class PlayerWeapons;
class WeaponBehavior;
class krelRigidBodyWalker;
class krelplayer;

// Which way a case leaves the gun, a plain question of the moment's state: tests drive it as a table.
struct ShellRideState {
    float sinceEjection = 0;  // seconds since the case was ejected
    bool playerParented = false;  // the player stands on a moving platform
    bool bulletTimeActive = false;
    bool dzAiming = false;
    bool switching = false;
    bool sprintActive = false;
    bool cancelSprint = false;
    bool canRun = true;
    bool prone = false;
    bool moving = false;
};
struct ShellRideTimes {
    float parentTime = 0.5f;  // the inventory's shellParentTime, shellBtParentTime, shellDzParentTime
    float btParentTime = 0.2f;
    float dzParentTime = 0.1f;
};
struct ShellDetach {
    bool detach = false;
    bool inheritVelocity = false;  // the case takes the player's velocity as it leaves
};
ShellDetach shellDetach(const ShellRideState& state, const ShellRideTimes& times);

class ShellEjection : public engine::Component {
public:
    std::vector<engine::AudioClipRef> shellSounds;
    engine::Ref<engine::Rigidbody> RigidbodyComponent;
    engine::Ref<engine::Rigidbody> PlayerRigidbodyComponent;
    engine::Ref<engine::SceneObject> playerObj;
    engine::Ref<engine::SceneObject> gunObj;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Transform* myTransform = nullptr;
    bool parentState = true;
    bool soundState = true;
    bool dzAiming = false;
    float rotateAmt = 0.1f;
    float shellRotateUp = 0;
    float shellRotateSide = 0;
    int shellDuration = 0;
    float startTime = 0;
    float shellRemovalTime = 0;
    int RBPoolIndex = 0;
    // The drawn part of the case: on the weapons' layer while it rides with the gun, so it is drawn
    // with the gun it left, and on the case's own layer once it is out in the world.
    engine::Ref<engine::SceneObject> caseModel;
    // A landed case that has lain still for a moment is held where it lies (its body made
    // kinematic) until it goes back: lying cases cost the physics step nothing.
    bool settled = false;

    void InitializeShell();

    void onCreate() override;
    void onUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<ShellEjection>& type);

private:
    void CalcShellPos();
    void settleWhenAtRest();
    void thaw();
    void detachFromGun(bool inheritVelocity);
    void returnToPool();
    float now() const;
    float restingSince_ = -1;  // when the landed case was first seen still, or -1
};

}  // namespace game
