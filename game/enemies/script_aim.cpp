/*
 * Finds the closest living AI outside the player's faction and turns the player's view to it.
 * Distance is measured from the view's own position. The character is chosen first, then its
 * object tree is searched for the named part, with eye height as the fallback when no object has
 * that name.
 */
#include "game/enemies/script_aim.h"

#include <limits>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/enemies/ai.h"
#include "game/player/smooth_mouse_look.h"

namespace game {

namespace {
constexpr int kPlayerFaction = 1;

const engine::SceneObject* findPart(const engine::SceneObject& root, const std::string& name) {
    // An explicit stack makes this depth-first from the last child, so among siblings sharing a
    // name the later one is found first. The root itself is tested too.
    std::vector<const engine::SceneObject*> open{&root};
    while (!open.empty()) {
        const engine::SceneObject* next = open.back();
        open.pop_back();
        if (next->name() == name) return next;
        for (const engine::SceneObject* child : next->children()) open.push_back(child);
    }
    return nullptr;
}
}  // namespace

void ScriptAim::describe(engine::TypeBuilder<ScriptAim>& type) {
    type.field("range", &ScriptAim::range).operation("LookAtNearestEnemy", &ScriptAim::LookAtNearestEnemy);
}

void ScriptAim::LookAtNearestEnemy(const std::string& part) {
    SmoothMouseLook* look = world().findComponent<SmoothMouseLook>();
    if (!look) return;
    const engine::Vec3 eye = look->transform().position();
    const AI* nearest = nullptr;
    // Squares are compared, which needs no root. With a range of 12 the limit is 144, and an enemy
    // at exactly 12 is not taken.
    float best = range * range;
    for (const AI* ai : world().findComponents<AI>()) {
        if (!ai->isAlive() || ai->factionNum == kPlayerFaction) continue;
        const float d = (ai->transform().position() - eye).sqrMagnitude();
        if (d < best) best = d, nearest = ai;
    }
    if (!nearest) return;
    const engine::SceneObject* aimAt = findPart(nearest->object(), part);
    look->LookAtPoint(aimAt ? aimAt->transform().position()
                            : nearest->transform().position() + engine::Vec3{0, nearest->eyeHeight, 0});
}

}  // namespace game
