/*
 * Turns walking input into a sine wave whose pace and size both grow with the input. Each update
 * reads the walker, advances the phase and leaves the result in dampTo, without moving a transform
 * itself.
 */
#include "game/player/horizontal_bob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/vertical_bob.h"

namespace game {

void HorizontalBob::describe(engine::TypeBuilder<HorizontalBob>& t) {
    t.field("playerObj", &HorizontalBob::playerObj)
        .field("bobbingSpeed", &HorizontalBob::bobbingSpeed)
        .field("bobbingAmount", &HorizontalBob::bobbingAmount)
        .field("translateChange", &HorizontalBob::translateChange)
        .field("waveslice", &HorizontalBob::waveslice)
        .field("dampTo", &HorizontalBob::dampTo);
}

// The player held by the main camera's control replaces the one set here. Without a walker the
// wave stays at zero.
void HorizontalBob::onStart() {
    if (const engine::Camera* cam = engine::Camera::main(world())) {
        CameraControlComponent = cam->object().getComponent<CameraControl>();
        if (CameraControlComponent && CameraControlComponent->playerObj) playerObj = CameraControlComponent->playerObj;
    }
    if (playerObj) FPSWalkerComponent = playerObj->getComponent<krelRigidBodyWalker>();
}

void HorizontalBob::onUpdate() {
    const engine::Clock& clock = world().clock();
    const float smoothDt = clock.smoothDeltaTime();
    if (clock.timeScale() <= 0.0f || smoothDt <= 0.0f) return;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    waveslice = 0.0f;
    horizontal = walker ? walker->inputX : 0.0f;
    vertical = walker ? walker->inputY : 0.0f;
    if (walker && walker->moving && walker->grounded) {
        // The sine is taken before the phase advances, so the first moving frame still yields 0
        // and the bob starts from the centre.
        waveslice = std::sin(timer);
        inputSpeed = std::max(std::fabs(horizontal), std::fabs(vertical));
        timer += bobbingSpeed * inputSpeed * smoothDt;
        // Taking off one full period keeps the phase small without a jump in the wave.
        if (timer > engine::kPi * 2.0f) timer -= engine::kPi * 2.0f;
    } else {
        timer = 0.0f;
    }
    if (waveslice == 0.0f) {
        dampTo = totalAxes = translateChange = 0.0f;
    } else {
        // Diagonal input would sum to 2; the cap keeps its sway as wide as straight walking.
        totalAxes = std::min(std::fabs(horizontal) + std::fabs(vertical), 1.0f);
        translateChange = waveslice * bobbingAmount * totalAxes;
        dampTo = translateChange * kBobHeightScale;
    }
}

}  // namespace game
