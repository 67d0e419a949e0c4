#pragma once
// A reference to a character's behaviour component, set in the scene by the character's object
// path: the first component there that is a character (`RegisteredNpc`). It reads null once the
// component is gone.
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "game/enemies/registered_npc.h"

namespace game {

class NpcRef {
public:
    NpcRef() = default;
    explicit NpcRef(RegisteredNpc* npc) { reset(npc); }

    void reset(RegisteredNpc* npc) {
        npc_ = npc;
        behaviour_.reset(npc ? &npc->behaviour() : nullptr);
    }
    RegisteredNpc* get() const { return behaviour_ ? npc_ : nullptr; }
    RegisteredNpc* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    engine::Component* behaviour() const { return behaviour_.get(); }
    // A character counts as alive while its behaviour is enabled on an active object.
    bool isLive() const { return behaviour_ && behaviour_->isActiveAndEnabled(); }
    // get() and isLive() with one look at the behaviour's anchor, for searches over every character.
    RegisteredNpc* get(bool& live) const {
        const engine::Component* behaviour = behaviour_.get();
        live = behaviour && behaviour->isActiveAndEnabled();
        return behaviour ? npc_ : nullptr;
    }

private:
    engine::Ref<engine::Component> behaviour_;
    RegisteredNpc* npc_ = nullptr;
};

// The character on an object: its first component that is one, or null.
RegisteredNpc* findRegisteredNpc(const engine::SceneObject& object);

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::NpcRef> {
    static bool decode(const ContentValue& v, game::NpcRef& out, FieldContext& ctx);
};

}  // namespace engine
