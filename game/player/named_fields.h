#pragma once
// Fields of components whose types are not built yet, through their declared names: one-off reads
// and writes, and the current weapon's fields resolved again only when the weapon changes.
#include "engine/core/call_name.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

// A read takes no write, so a const component may be read through a handle.
inline float numberOf(const engine::Component* c, const engine::FieldName& name, float fallback = 0.0f) {
    return engine::FieldHandle(const_cast<engine::Component*>(c), name).number(fallback);
}
inline bool flagOf(const engine::Component* c, const engine::FieldName& name, bool fallback = false) {
    return engine::FieldHandle(const_cast<engine::Component*>(c), name).flag(fallback);
}
inline void setOn(engine::Component* c, const engine::FieldName& name, float value) {
    engine::FieldHandle(c, name).set(value);
}

// The firing component's fields the player reads every frame and the walker every step.
struct WeaponFields {
    engine::FieldHandle canZoom, canJumpZoom, meleeActive, meleeSwingDelay, unarmed, zoomIsBlock;
    engine::FieldHandle showZoomedCrosshair, showAimingCrosshair, bulletsPerClip, bulletsToReload;
    engine::FieldHandle reloadLastStartTime, reloadLastTime, lastReload;

    // Resolves the handles for `weapon` unless they already are.
    void follow(engine::Component* weapon);

private:
    engine::Ref<engine::Component> resolvedFor_;
    bool resolved_ = false;
};

}  // namespace game
