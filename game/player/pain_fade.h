#pragma once
// A short full-screen flash (red on damage) that starts at the requested strength and fades
// linearly to nothing, then removes its object.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"

namespace game {

class PainFade : public engine::Component {
public:
    engine::Ref<engine::SceneObject> painFadeObj;

    // The colour's red, green and blue and the texture are not used: the image keeps its own colour.
    void FadeIn(engine::Color color, const std::string& texture, float fadeLength);
    // The operation table's form: the alpha alone, over 0.75 s.
    void FadeInAlpha(float alpha);

    static void describe(engine::TypeBuilder<PainFade>& type);

private:
    engine::Sequence fade(float alpha, float fadeLength);
};

}  // namespace game
