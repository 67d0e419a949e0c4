#pragma once
// A full-screen colour over everything: fades the view in when a mission starts, or fades it out
// and reloads the scene. Only the alpha changes; the colour's red, green and blue stay.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace game {

class LevelLoadFade : public engine::Component {
public:
    // Carries the overlay; this object when unset.
    engine::Ref<engine::SceneObject> LevelLoadFadeobj;
    // The colour and length the operation table's form fades with.
    engine::Color color = engine::Color::black;
    float fadeLength = 2.0f;

    void FadeAndLoadLevel(engine::Color fadeColor, float length, bool fadeIn);
    // The operation table's form: this component's colour and length.
    void FadeWithOwnColour(bool fadeIn);

    // Alpha `elapsed` seconds into a fade of `length`; a zero length gives 0 at once.
    static float alphaAt(float elapsed, float length, bool fadeIn);

    static void describe(engine::TypeBuilder<LevelLoadFade>& type);

private:
    engine::Sequence fade(engine::Ref<engine::SceneObject> overlayObject, float length, bool fadeIn);
};

}  // namespace game
