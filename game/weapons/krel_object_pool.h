#pragma once
// The scene's pool of short-lived objects (marks, shells, projectiles, sound emitters): fixed
// numbers of inactive copies made at start and handed out round robin. It never grows and never
// refuses; a copy still in use is taken back when its turn comes.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {
class Collider;
class Transform;
class World;
}  // namespace engine

namespace game {

// One registry entry: a template and its copies.
struct MultiDimensionalPool {
    engine::Asset<engine::TemplateAsset> prefab;
    int poolSize = 0;
    int nextActive = 0;
    bool ignorePlayerCollision = false;
    std::vector<engine::Ref<engine::SceneObject>> pooledObjs;

    static void describe(engine::StructBuilder<MultiDimensionalPool>& s) {
        s.field("prefab", &MultiDimensionalPool::prefab)
            .field("poolSize", &MultiDimensionalPool::poolSize)
            .field("nextActive", &MultiDimensionalPool::nextActive)
            .field("ignorePlayerCollision", &MultiDimensionalPool::ignorePlayerCollision);
    }
};

class KrelObjectPool : public engine::Component {
public:
    engine::Ref<engine::Collider> FPSWalkerCapsule;
    engine::Transform* myTransform = nullptr;
    std::vector<MultiDimensionalPool> objRegistry;

    // The scene's pool: the last one created in `world`, or null (none, or it has gone).
    static KrelObjectPool* instance(const engine::World& world);

    // The copy handed out, or null for an index outside the registry or an entry without copies.
    engine::SceneObject* SpawnPooledObj(int objRegIndex, engine::Vec3 spawnPosition, engine::Quat spawnRotation);
    // Parks `obj` again; null when the entry does not hold it.
    engine::SceneObject* RecyclePooledObj(int objRegIndex, engine::SceneObject* obj);
    // Puts back, inactive under the pool, every pooled copy found among `holder`'s descendants, so
    // destroying the holder cannot destroy them.
    void freePooledChildren(engine::SceneObject& holder);
    // Whether `obj` is one of the pool's copies.
    bool holds(const engine::SceneObject& obj) const;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<KrelObjectPool>& type);

private:
    void fill();
    void findPlayerCapsule();
    void park(engine::SceneObject& copy);
    MultiDimensionalPool* entry(int objRegIndex);
};

}  // namespace game
