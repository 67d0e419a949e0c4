/*
 * Takes weapon hits for a standing board, adds up their damage and tips the board over when its
 * hit points are spent. onStart stores the standing colour and holds the body still; each hit
 * shows the hit colour and sets an end time, and onUpdate puts the lasting colour back when that
 * time comes. The body stays kinematic until fallOver releases it.
 */
#include "game/weapons/shooting_target.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void ShootingTarget::describe(engine::TypeBuilder<ShootingTarget>& t) {
    t.field("hitPoints", &ShootingTarget::hitPoints)
        .field("fallSpeed", &ShootingTarget::fallSpeed)
        .field("flashTime", &ShootingTarget::flashTime)
        .field("hitColor", &ShootingTarget::hitColor)
        .field("downColor", &ShootingTarget::downColor)
        .field("hits", &ShootingTarget::hits)
        .field("damageTaken", &ShootingTarget::damageTaken)
        .field("knockedDown", &ShootingTarget::knockedDown);
}

void ShootingTarget::onStart() {
    if (const auto* look = object().getComponent<engine::MeshRenderer>()) standingColor_ = look->material.color;
    // It stands still, whatever pushes it, until it falls.
    if (auto* body = object().getComponent<engine::Rigidbody>(); body && !knockedDown) body->isKinematic = true;
}

// Hits go on counting and flashing after the fall, but knockedDown stops a second push. With 100
// hit points and 40 damage a hit, the third hit (120) fells it. Damage of zero or less counts as a
// hit without changing the total.
void ShootingTarget::receiveWeaponHit(const WeaponHit& hit) {
    ++hits;
    if (hit.damage > 0) damageTaken += hit.damage;
    // A hit during a flash replaces the end time, so the flash is extended, not queued.
    flashEndTime_ = world().clock().time() + flashTime;
    showColor(hitColor);
    if (!knockedDown && damageTaken >= hitPoints) fallOver(hit.attackDir);
}

void ShootingTarget::onUpdate() {
    // A negative end time means no flash is pending, which spares the renderer a write every
    // frame.
    if (flashEndTime_ < 0 || world().clock().time() < flashEndTime_) return;
    flashEndTime_ = -1;
    // The state is read when the flash ends, so the felling hit shows hitColor first and downColor
    // after.
    showColor(knockedDown ? downColor : standingColor_);
}

// Frees the board and pushes its top along the shot, so it tips about its bottom edge.
void ShootingTarget::fallOver(engine::Vec3 shotDir) {
    // Set before the body is looked up, so a target without one still counts as down and changes
    // colour.
    knockedDown = true;
    auto* body = object().getComponent<engine::Rigidbody>();
    if (!body) return;
    body->isKinematic = false;
    // The body must be free in the simulation before it can be pushed.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world())) physics->syncTransforms();
    body->wakeUp();
    engine::Vec3 away{shotDir.x, 0, shotDir.z};
    // A shot from straight above or below leaves no horizontal direction to normalize, so the
    // board's own forward is used.
    if (away.magnitude() < 1e-4f) away = object().transform().forward();
    away = away.normalized();
    const engine::Transform& at = object().transform();
    const engine::Vec3 top = at.transformPoint({0, 0.5f, 0});
    // Scaling by mass makes fallSpeed act alike on light and heavy boards: 1.5 on a mass of 10 is
    // an impulse of 15.
    body->addForceAtPosition(away * (fallSpeed * body->mass), top, engine::ForceMode::Impulse);
}

void ShootingTarget::showColor(engine::Color color) {
    if (auto* look = object().getComponent<engine::MeshRenderer>()) look->material.color = color;
}

}  // namespace game
