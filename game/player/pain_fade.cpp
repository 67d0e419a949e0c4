/*
 * Runs a flash as a sequence that sets the image's alpha once per frame and destroys the flash
 * object at the end. Both entry points lead to the same sequence, and only alpha and length reach
 * it.
 */
#include "game/player/pain_fade.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/screen_effects.h"
#include "engine/ui/ui_image.h"

namespace game {

namespace {

constexpr int kOverlayLayer = 14;
constexpr float kDefaultFadeLength = 0.75f;

// The flash's image: an interface image, or a full-screen overlay.
void setFlashAlpha(engine::SceneObject& flash, float alpha) {
    // The interface image wins if the object has both; with neither, nothing is drawn.
    if (auto* image = flash.getComponent<engine::UiImage>())
        image->color.a = alpha;
    else if (auto* overlay = flash.getComponent<engine::ScreenOverlay>())
        overlay->color.a = alpha;
}

}  // namespace

void PainFade::describe(engine::TypeBuilder<PainFade>& t) {
    t.field("painFadeObj", &PainFade::painFadeObj).operation("FadeInAlpha", &PainFade::FadeInAlpha);
}

void PainFade::FadeIn(engine::Color color, const std::string& /*texture*/, float fadeLength) {
    // Falls back to this component's own object, which is then the one destroyed when the fade
    // ends.
    if (!painFadeObj) painFadeObj = &object();
    painFadeObj->setLayer(kOverlayLayer);
    startSequence(fade(color.a, fadeLength), "fade");
}

void PainFade::FadeInAlpha(float alpha) { FadeIn(engine::Color{1.0f, 1.0f, 1.0f, alpha}, {}, kDefaultFadeLength); }

engine::Sequence PainFade::fade(float alpha, float fadeLength) {
    // A local reference, tested again after each wait because the object may be destroyed in
    // between.
    engine::Ref<engine::SceneObject> flash = painFadeObj;
    if (!flash) co_return;
    setFlashAlpha(*flash, 0.0f);
    const float strength = engine::clamp01(alpha);
    float time = 0.0f;
    while (flash) {
        // Falls from 1 to 0: at 0.25 s of 0.75 s it is (0.25 - 0.75) / -0.75, about 0.67. A length
        // of zero gives 0 and avoids dividing by it.
        const float left = fadeLength > 0.0f ? engine::clamp01((time - fadeLength) / (0.0f - fadeLength)) : 0.0f;
        setFlashAlpha(*flash, strength * left);
        // Tested after drawing, so the last step shows alpha 0 before the object goes.
        if (time >= fadeLength) break;
        co_await engine::wait::NextFrame{};
        time += world().clock().deltaTime();
    }
    if (flash) world().destroy(*flash);
}

}  // namespace game
