/*
 * Builds a Perception from the scene on each lookAround. search refreshes the kept references at
 * intervals; lookAround then reads the camera and player first, because seeEnemies measures
 * distance, view and sight from the eye already stored in the Perception, and seeWeapons adds the
 * carried weapons and the hand. The other public functions work without a WorldView: clearSight
 * repeats the sight ray from another eye point, while findPickups and slotButtonFor read the world
 * directly.
 */
#include "app/autopilot/world_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/enemies/ai.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/player/input_control.h"
#include "game/player/krelplayer.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_calls.h"

namespace autopilot {

namespace {

constexpr int kPlayerFaction = 1;
// Head shots up close, the chest from afar, where a miss still lands on the body.
constexpr float kHeadShotsWithin = 14;
// The player's own colliders (body, lean, weapons) never block his view.
constexpr engine::LayerMask kSightMask =
    ~(engine::layerBit(8) | engine::layerBit(11) | engine::layerBit(20));

// Depth first, the root included: the first object of that name wins, and null means no part has
// it.
const engine::SceneObject* findPart(const engine::SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (const engine::SceneObject* child : root.children())
        if (const engine::SceneObject* found = findPart(*child, name)) return found;
    return nullptr;
}

bool isWithin(const engine::SceneObject* object, const engine::SceneObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

// A body part's middle and the radius that still hits it, from its collider.
bool partTarget(const engine::SceneObject* part, engine::Vec3& centre, float& radius) {
    // On failure neither output is touched, so the caller's fallback aim stays in place.
    const engine::Collider* collider = part ? part->getComponent<engine::Collider>() : nullptr;
    if (!collider || !collider->enabled()) return false;
    const engine::Bounds b = collider->bounds();
    centre = b.center;
    // The smallest half-extent, so the radius stays inside the box on every axis: 0.12, 0.15 and
    // 0.1 give 0.1. The floor keeps a very thin collider from asking for a perfect aim.
    radius = std::max(0.05f, std::min(b.extents.x, std::min(b.extents.y, b.extents.z)));
    return true;
}

// Whether a ray from `eye` toward `point` meets `body` (or nothing) before anything else.
bool sightMeets(const engine::PhysicsWorld* physics, engine::Vec3 eye, engine::Vec3 point, const engine::SceneObject& body) {
    const engine::Vec3 toPoint = point - eye;
    const float distance = toPoint.magnitude();
    // Also keeps the division below from a length near zero; without a physics world nothing can
    // block.
    if (!physics || distance <= 0.01f) return true;
    const auto hit =
        physics->raycast(eye, toPoint / distance, distance + 0.5f, kSightMask, engine::QueryTriggers::Ignore);
    // The ray may strike a child's collider, so the hit object is followed up its parents to the
    // body.
    return !hit || isWithin(hit->object, body);
}

SeenEnemy see(const Perception& p, const engine::PhysicsWorld* physics, const engine::SceneObject& body,
              engine::Vec3 fallbackAim) {
    SeenEnemy e;
    e.id = &body;
    e.position = body.transform().position();
    e.aimPoint = fallbackAim;
    // The part is chosen by the distance to the fallback point, as the real aim point is not known
    // yet; e.distance is then measured to the final one.
    const float roughDistance = (fallbackAim - p.eye).magnitude();
    const char* part = roughDistance <= kHeadShotsWithin ? "Head" : "Body";
    if (!partTarget(findPart(body, part), e.aimPoint, e.aimRadius)) e.aimRadius = 0.2f;
    const engine::Vec3 toAim = e.aimPoint - p.eye;
    e.distance = toAim.magnitude();
    e.inView = insideView(p.view, anglesOf(toAim), p.fieldOfViewDegrees, p.aspect);
    e.inClear = sightMeets(physics, p.eye, e.aimPoint, body);
    return e;
}

void seeEnemies(const engine::World& world, const std::vector<engine::Ref<const game::AI>>& ais,
                const std::vector<engine::Ref<const game::AI_For_Zombie>>& zombies, Perception& p) {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world);
    for (const auto& ref : ais) {
        const game::AI* ai = ref.get();
        // The references can be as old as the last search, so presence, activity and life are
        // tested on each look.
        if (!ai || !ai->object().activeInHierarchy() || !ai->isAlive() || ai->factionNum == kPlayerFaction) continue;
        const engine::Vec3 feet = ai->transform().position();
        p.enemies.push_back(see(p, physics, ai->object(), feet + engine::Vec3{0, ai->eyeHeight, 0}));
    }
    for (const auto& ref : zombies) {
        const game::AI_For_Zombie* zombie = ref.get();
        if (!zombie || !zombie->object().activeInHierarchy() || zombie->Is_zombie_kill || !zombie->enabled()) continue;
        // A point 1.4 metres above the feet is the aim when the zombie has no usable part
        // collider.
        p.enemies.push_back(see(p, physics, zombie->object(), zombie->transform().position() + engine::Vec3{0, 1.4f, 0}));
    }
}

bool isMelee(const game::WeaponBehavior& w) { return w.meleeSwingDelay > 0 || w.nonReloadWeapon; }
bool isUsable(const game::WeaponBehavior& w) { return !w.unarmed && !w.IsGarnade && w.haveWeapon; }

void seeWeapons(const game::PlayerWeapons* holder, Perception& p) {
    if (!holder) return;
    for (std::size_t slot = 0; slot < holder->weaponOrder.size(); ++slot) {
        const engine::SceneObject* entry = holder->weaponOrder[slot].get();
        const game::WeaponBehavior* w = entry ? entry->getComponent<game::WeaponBehavior>() : nullptr;
        // Skipped entries still count in `slot`, so it stays comparable with currentWeapon and the
        // holder's slot indices.
        if (!w || !isUsable(*w)) continue;
        p.carried.push_back({static_cast<int>(slot), entry->name(), isMelee(*w), w->bulletsLeft + w->ammo});
    }
    const game::WeaponBehavior* drawn = holder->CurrentWeaponBehaviorComponent.get();
    // Without a drawn weapon the hand keeps its defaults; `drawn` is false, so shouldReload,
    // weaponToDraw and TriggerFinger all decline.
    if (!drawn) return;
    HandState& hand = p.hand;
    hand.slot = holder->currentWeapon;
    hand.drawn = !holder->switching;
    // Grenades and weapons without haveWeapon count as empty hands too, which makes isDry true and
    // lets weaponToDraw pick a gun.
    hand.empty = !isUsable(*drawn);
    hand.melee = isMelee(*drawn);
    hand.semiAuto = drawn->semiAuto;
    hand.reloading = drawn->reloading();
    hand.magazine = drawn->bulletsLeft;
    hand.magazineSize = drawn->bulletsPerClip;
    hand.spare = drawn->ammo;
    hand.range = drawn->range;
    hand.fireInterval = drawn->fireRate;
}

}  // namespace

Perception WorldView::lookAround(double now) {
    // lastSearch_ starts far in the past, so the first look searches at once.
    if (now - lastSearch_ >= kSearchSeconds) {
        search();
        lastSearch_ = now;
    }
    Perception p;
    const engine::Camera* camera = camera_.get();
    const engine::SceneObject* playerObject = player_.get();
    const game::krelplayer* player = playerObject ? playerObject->getComponent<game::krelplayer>() : nullptr;
    const game::InputControl* input = playerObject ? playerObject->getComponent<game::InputControl>() : nullptr;
    // The default Perception has inPlay false and no enemies, so a missing camera or player reads
    // as out of play.
    if (!camera || !player || !playerObject->activeInHierarchy()) return p;
    p.eye = camera->transform().position();
    p.view = anglesOf(camera->transform().forward());
    p.fieldOfViewDegrees = camera->fieldOfView;
    const engine::Screen& screen = world_.screen();
    // A zero height would divide by zero; the 16:9 default stays then.
    if (screen.height > 0) p.aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    p.feet = playerObject->transform().position();
    p.health = player->hitPoints;
    // Never below 1, so dividing health by it cannot meet a zero.
    p.maxHealth = std::max(1.0f, player->maximumHitPoints);
    // The intro's flight, a pause or an end window: nothing the player does counts.
    p.inPlay = player->hitPoints > 0 && !(input && input->IsFlyCamActive) && world_.clock().timeScale() > 0;
    seeEnemies(world_, ais_, zombies_, p);
    seeWeapons(holder_.get(), p);
    return p;
}

void WorldView::search() {
    camera_.reset(engine::Camera::main(world_));
    player_.reset(world_.find("FPS Player"));
    holder_.reset(world_.findComponent<game::PlayerWeapons>());
    ais_.clear();
    for (const game::AI* ai : world_.findComponents<game::AI>()) ais_.emplace_back(ai);
    zombies_.clear();
    for (const game::AI_For_Zombie* zombie : world_.findComponents<game::AI_For_Zombie>()) zombies_.emplace_back(zombie);
}

bool clearSight(const engine::World& world, engine::Vec3 eye, const SeenEnemy& enemy) {
    // see stored the body's address as the id; here it is only compared with the hit object and
    // its parents. The aim point is the one from the look that made `enemy`, not refreshed.
    const auto* body = static_cast<const engine::SceneObject*>(enemy.id);
    return body && sightMeets(engine::PhysicsWorld::of(world), eye, enemy.aimPoint, *body);
}

namespace {

void collectPickups(const engine::SceneObject& object, std::vector<SeenPickup>& out) {
    // An inactive object ends the walk for its whole branch.
    if (!object.activeInHierarchy()) return;
    if (object.compareTag("Usable")) {
        // An object with both receivers is listed once, as health.
        if (object.getComponent(game::weapon_calls::HealthPickUpItem.receiver))
            out.push_back({&object, object.transform().position(), PickupKind::Health});
        else if (object.getComponent(game::weapon_calls::AmmoPickUpItem.receiver))
            out.push_back({&object, object.transform().position(), PickupKind::Ammunition});
    }
    for (const engine::SceneObject* child : object.children()) collectPickups(*child, out);
}

}  // namespace

std::vector<SeenPickup> findPickups(const engine::World& world) {
    std::vector<SeenPickup> found;
    for (const engine::SceneObject* root : world.roots()) collectPickups(*root, found);
    return found;
}

std::string slotButtonFor(const engine::World& world, int slot) {
    const game::PlayerWeapons* holder = world.findComponent<game::PlayerWeapons>();
    // Slot 0 and below never get a button, whatever the holder's indices say.
    if (!holder || slot <= 0) return {};
    if (slot == holder->meleeWeaponIdx) return "MeleeWeapon";
    if (slot == holder->primaryWeaponIdx) return "PrimaryWeapon";
    if (slot == holder->secondaryWeaponIdx) return "SecondaryWeapon";
    return {};
}

}  // namespace autopilot
