/*
 * Turns an object path from scene content into a character reference, by scanning that object's
 * components for the first that implements RegisteredNpc.
 */
#include "game/enemies/npc_ref.h"

#include "engine/core/scene_object.h"

namespace game {

RegisteredNpc* findRegisteredNpc(const engine::SceneObject& object) {
    for (const auto& component : object.components())
        if (RegisteredNpc* npc = asRegisteredNpc(component.get())) return npc;
    return nullptr;
}

}  // namespace game

namespace engine {

bool FieldCodec<game::NpcRef>::decode(const ContentValue& v, game::NpcRef& out, FieldContext& ctx) {
    bool ok = true;
    SceneObject* target = decodeObjectPath(v, ctx, ok);
    if (!ok) return false;
    game::RegisteredNpc* npc = target ? game::findRegisteredNpc(*target) : nullptr;
    // A path that resolves to no object without an error decodes to an empty reference; an object
    // lacking a character is an error.
    if (target && !npc) {
        ctx.fail("object \"" + v.string() + "\" has no character behaviour");
        return false;
    }
    out.reset(npc);
    return true;
}

}  // namespace engine
