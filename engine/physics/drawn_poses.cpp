/*
 * Puts dynamic bodies at their interpolated poses for as long as the object lives, then puts the
 * old ones back. The constructor gathers the poses, sorts them by depth in the hierarchy and saves
 * each local pose just before overwriting it; the destructor replays that list.
 */
#include "engine/physics/drawn_poses.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {
namespace {

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.parent(); p; p = p->parent()) ++depth;
    return depth;
}

struct Drawn {
    Transform* transform;
    int depth;
    Vec3 position;
    Quat rotation;
};

}  // namespace

DrawnPoses::DrawnPoses(World& world) {
    const PhysicsWorld* physics = PhysicsWorld::of(world);
    if (!physics) return;
    // Every drawn pose is worked out before any is placed: placing a parent moves its children.
    std::vector<Drawn> drawn;
    for (const auto& slot : physics->impl().bodies) {
        if (!slot->dynamic() || !slot->inWorld) continue;
        const Rigidbody& body = *slot->rigidbody;
        Transform& t = body.object().transform();
        // A pose that differs from what the simulation last left was set by other code, and
        // interpolation would draw the object away from it.
        if (t.position() != slot->lastPosition || t.rotation() != slot->lastRotation) continue;
        drawn.push_back({&t, depthOf(body.object()), body.interpolatedPosition(), body.interpolatedRotation()});
    }
    // Parents (depth 0 before depth 1) go first, since a parent placed later would drag its child
    // off the child's drawn pose.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
    saved_.reserve(drawn.size());
    for (const Drawn& d : drawn) {
        saved_.push_back({d.transform, d.transform->localPosition(), d.transform->localRotation()});
        d.transform->setPositionAndRotation(d.position, d.rotation);
    }
}

DrawnPoses::~DrawnPoses() {
    // Local values, so the simulated pose comes back to the bit.
    for (const Saved& s : saved_) {
        s.transform->setLocalPosition(s.localPosition);
        s.transform->setLocalRotation(s.localRotation);
    }
}

}  // namespace engine
