#pragma once
// What the pick-ups share: the player's rig found through the main camera, the player walking
// through them, their one-shot sounds and their removal.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/type_registry.h"

namespace engine {
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class PlayerWeapons;
class krelplayer;

// The player on the main camera's `playerObj`, and the inventory under its `weaponObj`; null
// when the scene has no such camera rig.
krelplayer* findPickupPlayer(const engine::World& world);
PlayerWeapons* findPickupInventory(const engine::World& world);

// Keeps every collider of the pick-up off the player's movement capsule, so he walks through it.
void letPlayerWalkThrough(engine::SceneObject& pickup);

// The pick-up's one-shot sound at its position. Every pick-up sound follows the sound setting:
// no mixer group carries them, so nothing else would silence them when the player turns sound off.
void playPickupSound(const engine::SceneObject& pickup, const engine::AudioClipRef& clip);

// Gives the pooled copies stuck in it back to the pool, then destroys it.
void destroyPickup(engine::SceneObject& pickup);

// The fields every pick-up has, in the order the components list them.
template <class T>
void describePickupFields(engine::TypeBuilder<T>& type) {
    type.field("removeOnUse", &T::removeOnUse).field("pickupSound", &T::pickupSound).field("fullSound", &T::fullSound);
}

}  // namespace game
