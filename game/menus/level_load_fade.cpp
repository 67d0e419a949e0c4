/*
 * Puts a coloured screen overlay on an object and runs a sequence that sets its alpha once a
 * frame. A fade out ends by reloading the active scene, a fade in goes straight to the clean-up,
 * and both then destroy the object that carried the overlay. Calls by name arrive at
 * FadeWithOwnColour, which hands this component's colour and length to FadeAndLoadLevel.
 */
#include "game/menus/level_load_fade.h"

#include "engine/core/scene_director.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/screen_effects.h"
#include "game/menus/menu_calls.h"

namespace game {
namespace {

constexpr int kOverlayLayer = 14;
constexpr int kOverlayOrder = 1000;  // over every interface
constexpr double kWaitAfterReload = 1.0;

}  // namespace

void LevelLoadFade::describe(engine::TypeBuilder<LevelLoadFade>& type) {
    type.field("LevelLoadFadeobj", &LevelLoadFade::LevelLoadFadeobj)
        .field("color", &LevelLoadFade::color)
        .field("fadeLength", &LevelLoadFade::fadeLength)
        .operation(menu_calls::FadeAndLoadLevel, &LevelLoadFade::FadeWithOwnColour);
}

float LevelLoadFade::alphaAt(float elapsed, float length, bool fadeIn) {
    if (length <= 0.0f) return 0.0f;
    // With a length of 2 s, 0.5 s gives t = 0.25: alpha 0.75 when fading in, 0.25 when fading out.
    const float t = engine::clamp01(elapsed / length);
    return fadeIn ? 1.0f - t : t;
}

void LevelLoadFade::FadeWithOwnColour(bool fadeIn) { FadeAndLoadLevel(color, fadeLength, fadeIn); }

void LevelLoadFade::FadeAndLoadLevel(engine::Color fadeColor, float length, bool fadeIn) {
    if (!LevelLoadFadeobj) LevelLoadFadeobj = &object();
    engine::SceneObject& overlayObject = *LevelLoadFadeobj;
    overlayObject.setLayer(kOverlayLayer);
    auto& overlay = overlayObject.addComponent<engine::ScreenOverlay>();
    overlay.color = fadeColor.withAlpha(0.0f);
    overlay.order = kOverlayOrder;
    if (fadeIn) world().keepAcrossLoads(overlayObject);
    startSequence(fade(LevelLoadFadeobj, length, fadeIn), "fade");
}

// Frame time is unscaled, so a fade never stalls while the game is paused.
engine::Sequence LevelLoadFade::fade(engine::Ref<engine::SceneObject> overlayObject, float length, bool fadeIn) {
    engine::Ref<engine::ScreenOverlay> overlay = overlayObject->getComponent<engine::ScreenOverlay>();
    float elapsed = 0.0f;
    while (overlay) {
        // Written before the end test, so the last pass sets exactly 0 or 1 even when a long frame
        // overshoots the length.
        overlay->color.a = alphaAt(elapsed, length, fadeIn);
        if (elapsed >= length) break;
        co_await engine::wait::NextFrame{};
        elapsed += world().clock().unscaledDeltaTime();
    }
    // An overlay destroyed during the fade ends the loop too, and then nothing is reloaded.
    if (!overlay) co_return;
    if (!fadeIn) {
        if (engine::SceneDirector* scenes = world().sceneDirector()) scenes->load(scenes->activeSceneIndex());
        co_await engine::wait::RealSeconds{kWaitAfterReload};
    }
    if (overlayObject) world().destroy(*overlayObject);
}

}  // namespace game
