#pragma once
// On a bullet mark, the first child of a pooled holder: the mark stays fully visible for
// `markDuration`, fades out, and its holder goes back to the pool twice that long after placement.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class FadeOutDecals : public engine::Component {
public:
    int markDuration = 10;  // seconds
    float startTime = 0;    // when the fade begins
    engine::Ref<engine::MeshRenderer> RendererComponent;
    engine::Color tempColor = engine::Color::white;
    engine::Ref<engine::SceneObject> parentObj;  // the holder, which is what the pool hands out
    engine::Transform* parentObjTransform = nullptr;
    engine::Transform* myTransform = nullptr;

    void InitializeDecal();

    void onCreate() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<FadeOutDecals>& type);

private:
    void returnHolderToPool();
};

}  // namespace game
