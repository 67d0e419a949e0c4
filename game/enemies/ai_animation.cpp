// Animation and sound of the body: the gait a speed asks for, the swappable attack clip,
// footsteps and the model's yaw.
#include "engine/anim/animation_library.h"
#include "engine/anim/state_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/ai.h"
#include "game/enemies/perception.h"
#include "game/state/player_pref.h"

namespace game {

void AI::play(std::string_view state) {
    // Playing the state already playing lets it run on, as the loops ask for it every step.
    if (AnimatorComponent) AnimatorComponent->play(state, 0, engine::IfPlaying::Continue);
}

// False without an animator, so SetSpeed then treats the character as not attacking.
bool AI::inAttackState() const { return AnimatorComponent && AnimatorComponent->isInState("Attack"); }

// Collects the state, lets chooseGait decide, then applies the clip, the attack flag and the step
// interval. It does not change the agent's speed.
void AI::SetSpeed(float speed) {
    const double now = world().clock().time();
    perception::GaitInput in;
    in.useMecanim = useMecanim;
    in.speed = speed;
    in.walkSpeed = walkSpeed;
    in.hasPath = agent && agent->hasPath();
    in.inAttack = inAttackState();
    // Both conditions count: with attackTime at 12 and the clock at 11.5 the attack is not over,
    // even if attackFinished is set.
    in.attackOver = attackFinished && attackTime < now;
    const perception::Gait gait = perception::chooseGait(in);
    // An empty name means the current animation is left running.
    if (!gait.play.empty()) play(gait.play);
    if (gait.clearAttacking && AnimatorComponent && AnimatorComponent->hasParameter("Attacking"))
        AnimatorComponent->setBool("Attacking", false);
    switch (gait.pace) {
        case perception::Pace::Run: stepInterval = runStepTime; break;
        case perception::Pace::Walk: stepInterval = walkStepTime; break;
        // Any value not above zero means standing: footstepLoop falls silent and yawLoop turns to
        // idleYaw.
        case perception::Pace::Stand: stepInterval = -1; break;
    }
}

// Clips are always addressed by their original name. After A is replaced by B, a change to C must
// still ask for A.
void AI::ChangeAnimationClip(std::string_view stateName, std::string_view newClip) {
    const auto recorded = clipMapping.find(stateName);
    if (recorded == clipMapping.end()) {
        engine::logError("State name " + std::string(stateName) + " not found in the original clips.");
        return;
    }
    if (!AnimatorComponent) return;
    // An unknown clip changes neither the animator nor the record.
    if (auto clip = engine::animationLibrary().findClip(newClip)) {
        AnimatorComponent->overrideClip(recorded->first, std::move(clip));
        recorded->second = std::string(newClip);
    }
}

// Runs until stopped by name. stepInterval is read once per pass, so a new pace takes effect when
// the current wait ends.
engine::Sequence AI::footstepLoop() {
    // A standing character checks again a few times a second, not every frame.
    constexpr double kStandingRecheck = 0.1;
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0) {
            if (footstepsFx && PlayerPref::IsSoundOn) {
                footstepsFx->pitch = 1;
                footstepsFx->volume = footStepVol;
                footstepsFx->playOneShot(*world().random().pick(footSteps));
            }
            // Waits even with sound off, which keeps the loop from spinning without a pause.
            co_await engine::wait::GameSeconds{stepInterval};
        } else {
            co_await engine::wait::GameSeconds{kStandingRecheck};
        }
    }
}

// Eases the model towards the moving or idle yaw a little each frame.
engine::Sequence AI::yawLoop() {
    for (;;) {
        const float goal = stepInterval > 0 ? movingYaw : idleYaw;
        yawAmt = perception::stepYaw(yawAmt, goal, world().clock().deltaTime());
        // Looked up each frame because the model can go away while the loop runs.
        if (engine::SceneObject* model = objectWithAnims.get())
            model->transform().setLocalRotation(engine::Quat::euler(0, yawAmt, 0));
        co_await engine::wait::NextFrame{};
    }
}

}  // namespace game
