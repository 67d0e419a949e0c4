#pragma once
// Keeps one copy of a weapon pick-up at its spot: the first at once, and each later one
// `spawnTime` seconds after the last was taken.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class WeaponSpawn : public engine::Component {
public:
    engine::Asset<engine::TemplateAsset> gunPrefab;
    float spawnTime = 30;
    engine::Ref<engine::SceneObject> gunInstance;  // reads null once the copy is taken
    float timeLeft = 0;

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<WeaponSpawn>& type);
};

}  // namespace game
