#pragma once
// What the registry and the move triggers ask of a character's behaviour component (`AI`).
// The behaviour implements this, so they reach it by type for the orders and targets that a
// number or flag by name cannot carry (positions, transforms, its turn sequence, its voice).
#include "engine/audio/audio_clip.h"
#include "engine/math/vec.h"

namespace engine {
class AudioSource;
class Component;
class Transform;
}  // namespace engine

namespace game {

// The behaviour's fields that the registry and the triggers read, by the behaviour's own names.
struct NpcTraits {
    int factionNum = 1;
    float eyeHeight = 0.4f;
    bool heardPlayer = false;
    bool huntPlayer = false;
    float sneakRangeMod = 0.4f;
    bool followPlayer = false;
    bool orderedMove = false;
    bool leadPlayer = false;
    bool followed = false;
    float pickNextDestDist = 2.5f;
};

// The behaviour's flags that the registry and the triggers write.
enum class NpcFlag { followPlayer, followOnUse, leadPlayer, followed, cancelRotate };

// A target the registry hands a searching character: `target`, `TargetAIComponent`,
// `targetEyeHeight` and, for a character, `lastVisibleTargetPosition`.
struct NpcTarget {
    engine::Transform* target = nullptr;
    engine::Component* TargetAIComponent = nullptr;  // none for the player
    float targetEyeHeight = 0;
    bool setsLastVisible = false;
    engine::Vec3 lastVisibleTargetPosition;
};

class RegisteredNpc {
public:
    virtual ~RegisteredNpc() = default;

    virtual engine::Component& behaviour() = 0;  // the behaviour component itself
    virtual engine::Transform& npcTransform() = 0;
    virtual const engine::Transform* npcPlayerTransform() const = 0;
    virtual NpcTraits traits() const = 0;

    virtual void setFlag(NpcFlag flag, bool value) = 0;
    virtual void takeTarget(const NpcTarget& target) = 0;
    // An ordered move: `orderedMove` = runToPos, `cancelRotate` = true, `startPosition` = position.
    virtual void GoToPosition(engine::Vec3 position, bool runToPos) = 0;
    // Starts the turn as the character's own sequence, so it outlives whoever asked for it.
    virtual void turnTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) = 0;

    virtual engine::AudioSource* npcVoice() = 0;
    virtual engine::AudioClipRef moveReply1() const = 0;
    virtual engine::AudioClipRef moveReply2() const = 0;
};

// The character interface of a behaviour component, or null for any other component.
inline RegisteredNpc* asRegisteredNpc(engine::Component* component) { return dynamic_cast<RegisteredNpc*>(component); }

}  // namespace game
