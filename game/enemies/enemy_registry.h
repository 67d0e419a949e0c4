#pragma once
// On "NPC Manager": every character behaviour that has started in the scene, in the order they
// started. Finds a target for a character that is not fighting, lets the dead leave, and passes
// the player's move order on to the friendly characters that follow him.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "game/enemies/closest_target.h"
#include "game/enemies/combat_tally.h"
#include "game/enemies/npc_ref.h"

namespace game {

class krelRigidBodyWalker;

class EnemyRegistry : public engine::Component {
public:
    std::vector<NpcRef> Npcs;
    engine::Ref<engine::SceneObject> playerObj;
    engine::Transform* playerTransform = nullptr;
    engine::Ref<krelRigidBodyWalker> FPSWalker;

    // Working values of the last target search.
    float nearestNpcDist = 0;
    float NpcDist = 0;
    float playerDist = 0;
    float playerDistMod = 0;

    void onStart() override;

    // A character appends itself when it starts; a component that is no character is ignored.
    void RegisterNPC(engine::Component* NpcAI);
    void FindClosestTarget(engine::SceneObject* NPC, RegisteredNpc& NpcAIcomponent, engine::Vec3 myPos, float distance, int myFaction);
    void UnregisterNPC(engine::Component* NpcAI);
    void MoveFolowingNpcs(engine::Vec3 position);

    // The run's record: a spawner's creation, and a character's death, once.
    const CombatTally& tally() const { return tally_; }
    int liveCount() const;  // characters registered and alive now
    void recordSpawn() { ++tally_.spawned; }
    void recordKill(std::string weapon, std::string area);

    // The registry on the scene's "NPC Manager", or null.
    static EnemyRegistry* of(engine::World& world);

    static void describe(engine::TypeBuilder<EnemyRegistry>& type);

private:
    std::optional<PlayerStance> playerStance() const;
    void dropDestroyed();
    void answerMoveOrder(RegisteredNpc& npc) const;

    CombatTally tally_;
    std::vector<TargetCandidate> candidates_;  // kept between searches, which run several times a second per character
};

}  // namespace game
