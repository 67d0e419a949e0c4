/*
 * Makes a set of copies for each registry entry at start and lends them out by entry index.
 * onStart() finds the player's capsule and fills the entries; SpawnPooledObj() then takes the copy
 * at nextActive, places it and moves nextActive on. A copy comes back through RecyclePooledObj()
 * or freePooledChildren(), which both park it inactive under the pool, or is simply reused on its
 * next turn. Until onStart() has filled the entries, a spawn returns null. instance() finds the
 * pool through one weak reference shared by all worlds.
 */
#include "game/weapons/krel_object_pool.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/player/krel_rigid_body_walker.h"

namespace game {

namespace {
// Weak, so a pool that has gone with its scene reads null rather than dangling.
engine::Ref<KrelObjectPool> lastPool;
}  // namespace

void KrelObjectPool::describe(engine::TypeBuilder<KrelObjectPool>& type) {
    type.field("FPSWalkerCapsule", &KrelObjectPool::FPSWalkerCapsule)
        .field("objRegistry", &KrelObjectPool::objRegistry);
}

KrelObjectPool* KrelObjectPool::instance(const engine::World& world) {
    KrelObjectPool* pool = lastPool.get();
    // The reference is shared, so the world is compared to keep one world from getting another's
    // pool.
    return pool && &pool->world() == &world ? pool : nullptr;
}

void KrelObjectPool::onCreate() { lastPool.reset(this); }

void KrelObjectPool::onDestroy() {
    // A newer pool may have registered since; its reference must survive this one's end.
    if (lastPool.get() == this) lastPool.reset();
}

void KrelObjectPool::onStart() {
    // Must come before fill(), which needs the capsule to switch off collisions.
    findPlayerCapsule();
    myTransform = &transform();
    fill();
}

void KrelObjectPool::findPlayerCapsule() {
    if (FPSWalkerCapsule) return;
    if (const auto* walker = world().findComponent<krelRigidBodyWalker>(true); walker && walker->capsule)
        FPSWalkerCapsule.reset(walker->capsule.get());
}

// Without the player's capsule the copies are still made; they only cannot be kept off it.
void KrelObjectPool::fill() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const engine::Collider* capsule = FPSWalkerCapsule.get();
    for (MultiDimensionalPool& pooled : objRegistry) {
        if (pooled.prefab.empty()) continue;
        for (int i = 0; i < pooled.poolSize; ++i) {
            engine::SceneObject* copy = world().instantiate(pooled.prefab.name, nullptr, false);
            // A failed copy ends this entry only. It keeps the copies made so far, so later code
            // goes by pooledObjs.size(), not poolSize.
            if (!copy) break;
            copy->transform().setPositionAndRotation(transform().position(), transform().rotation());
            if (pooled.ignorePlayerCollision && physics && capsule)
                if (const auto* collider = copy->getComponentInChildren<engine::Collider>(true))
                    physics->ignoreCollision(*collider, *capsule);
            pooled.pooledObjs.emplace_back(copy);
            copy->setParent(&object());
        }
    }
}

MultiDimensionalPool* KrelObjectPool::entry(int objRegIndex) {
    if (objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) return nullptr;
    MultiDimensionalPool& pooled = objRegistry[static_cast<std::size_t>(objRegIndex)];
    return pooled.pooledObjs.empty() ? nullptr : &pooled;
}

engine::SceneObject* KrelObjectPool::SpawnPooledObj(int objRegIndex, engine::Vec3 spawnPosition,
                                                    engine::Quat spawnRotation) {
    MultiDimensionalPool* pooled = entry(objRegIndex);
    if (!pooled) return nullptr;
    const int count = static_cast<int>(pooled->pooledObjs.size());
    // nextActive is a registered field and may start out of range; it falls back to the first
    // copy.
    if (pooled->nextActive < 0 || pooled->nextActive >= count) pooled->nextActive = 0;
    engine::Ref<engine::SceneObject>& slot = pooled->pooledObjs[static_cast<std::size_t>(pooled->nextActive)];
    // A copy destroyed with something it rode on is made again rather than handed out dead.
    if (!slot && !pooled->prefab.empty()) {
        slot.reset(world().instantiate(pooled->prefab.name, &object(), false));
    }
    engine::SceneObject* copy = slot.get();
    // Wraps after the last copy: with 3 copies the turns go 0, 1, 2, 0. The turn moves on even
    // when the slot is empty, so one dead slot cannot block the rest.
    pooled->nextActive = pooled->nextActive == count - 1 ? 0 : pooled->nextActive + 1;
    if (!copy) return nullptr;
    copy->setActive(true);
    copy->transform().setPositionAndRotation(spawnPosition, spawnRotation);
    return copy;
}

// Leaves nextActive alone, so a returned copy waits for its turn: with nextActive at 2, recycling
// copy 0 still hands out copy 2 next.
engine::SceneObject* KrelObjectPool::RecyclePooledObj(int objRegIndex, engine::SceneObject* obj) {
    MultiDimensionalPool* pooled = entry(objRegIndex);
    if (!pooled || !obj) return nullptr;
    const auto found = std::find_if(pooled->pooledObjs.begin(), pooled->pooledObjs.end(),
                                    [obj](const engine::Ref<engine::SceneObject>& copy) { return copy.get() == obj; });
    if (found == pooled->pooledObjs.end()) return nullptr;
    park(*obj);
    return obj;
}

void KrelObjectPool::park(engine::SceneObject& copy) {
    copy.setParent(&object());
    copy.setActive(false);
}

bool KrelObjectPool::holds(const engine::SceneObject& obj) const {
    return std::any_of(objRegistry.begin(), objRegistry.end(), [&obj](const MultiDimensionalPool& pooled) {
        return std::any_of(pooled.pooledObjs.begin(), pooled.pooledObjs.end(),
                           [&obj](const engine::Ref<engine::SceneObject>& copy) { return copy.get() == &obj; });
    });
}

// Walks the tree with an explicit stack and parks only after the walk, because parking reparents a
// copy and would change the child lists being read.
void KrelObjectPool::freePooledChildren(engine::SceneObject& holder) {
    std::vector<engine::SceneObject*> found;
    std::vector<engine::SceneObject*> open{&holder};
    while (!open.empty()) {
        engine::SceneObject* next = open.back();
        open.pop_back();
        for (engine::SceneObject* child : next->children()) {
            // A pooled copy is not searched further; whatever hangs below it moves along with it.
            if (holds(*child)) found.push_back(child);
            else open.push_back(child);
        }
    }
    for (engine::SceneObject* copy : found) park(*copy);
}

}  // namespace game
