#pragma once
// The intro flight: waits a moment, then carries its camera along a move path while it looks
// along a look path, holds at the end, and hands the level to the player and the waves.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/render/camera.h"

namespace game {

class FlythroughCameraController : public engine::Component {
public:
    static constexpr float kFlightSeconds = 10.0f;
    static constexpr float kHoldSeconds = 1.5f;

    std::vector<engine::Vec3> movePath;
    std::vector<engine::Vec3> lookPath;
    engine::Ref<engine::SceneObject> lookTarget;
    float percentage = 0.0f;
    engine::Ref<engine::SceneObject> WaveManger;
    engine::Ref<engine::SceneObject> FlayingCamera;
    engine::Ref<engine::Camera> playerCamera;  // found: "Main Camera"
    float staytimeflycamera = 0.7f;
    int cameraFarplan = 500;

    void onCreate() override;
    void onLateUpdate() override;
    void onDestroy() override;

    void moveCAmera();
    void delay();

    static void describe(engine::TypeBuilder<FlythroughCameraController>& type);

private:
    void showTouchControls(bool shown);
    void releasePlayerInput();
    engine::Ref<engine::SceneObject> touchControls_;
};

}  // namespace game
