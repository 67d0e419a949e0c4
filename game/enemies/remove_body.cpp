// The removal of a dead body, once its time is up.
#include "game/enemies/remove_body.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

namespace {
constexpr float kRemovalDelay = 0.25f;
}

void RemoveBody::describe(engine::TypeBuilder<RemoveBody>& type) {
    type.field("bodyStayTime", &RemoveBody::bodyStayTime)
        .field("DeathParticle", &RemoveBody::DeathParticle)
        .field("particleposition", &RemoveBody::particleposition)
        .field("GunPickup", &RemoveBody::GunPickup);
}

void RemoveBody::onEnable() {
    // Later enablings leave startTime alone, so switching the component off and on does not
    // lengthen the body's stay.
    if (everEnabled_) return;
    everEnabled_ = true;
    startTime = static_cast<float>(world().clock().time());
}

void RemoveBody::startAtDeath() {
    // Set before setEnabled, so an onEnable run by that call returns at once and the time taken
    // here stands.
    everEnabled_ = true;
    startTime = static_cast<float>(world().clock().time());
    setEnabled(true);
}

void RemoveBody::onFixedUpdate() {
    // With a start at 100 and a stay of 15, removal begins on the first fixed step after 115.
    if (isbodyStartDestroy || !(startTime + bodyStayTime < world().clock().time())) return;
    // Detached first, so the pickup is not destroyed along with the body.
    if (engine::SceneObject* gun = GunPickup.get()) gun->setParent(nullptr);
    if (!DeathParticle.empty())
        if (engine::SceneObject* particle = world().instantiate(DeathParticle.name)) {
            const engine::SceneObject* at = particleposition.get();
            particle->transform().setPositionAndRotation(at ? at->transform().position() : transform().position(),
                                                         transform().rotation());
        }
    world().destroy(object(), kRemovalDelay);
    // Keeps the fixed steps during the removal delay from spawning the particle again.
    isbodyStartDestroy = true;
}

}  // namespace game
