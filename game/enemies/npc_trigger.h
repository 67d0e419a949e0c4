#pragma once
// Scene pieces that decide when characters appear and where a friendly one leads the player:
// ambushes woken by the player entering a volume (`EnemyMoveTrigger`) or using an item
// (`MonsterItemTrap`), and chains of volumes that walk a character ahead of him (`MoveTrigger`).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "game/enemies/npc_ref.h"

namespace game {

class EnemyMoveTrigger : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> npcsToTrigger;

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<EnemyMoveTrigger>& type);
};

class MonsterItemTrap : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> npcsToTrigger;

    void onCreate() override;
    void ActivateObject();

    static void describe(engine::TypeBuilder<MonsterItemTrap>& type);
};

class MoveTrigger : public engine::Component {
public:
    NpcRef npcToMove;
    engine::Ref<engine::SceneObject> movePosition;
    bool runToGoal = false;
    bool moved = false;
    bool rotated = false;
    engine::Ref<MoveTrigger> nextMoveTrigger;
    bool isStartingTrigger = false;
    std::vector<engine::AudioClipRef> followSnds;
    float followVol = 0.7f;

    void onCreate() override;
    void onTriggerStay(engine::Collider& other) override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<MoveTrigger>& type);

private:
    void orderMove(RegisteredNpc& npc);
    void sayFollowMe(RegisteredNpc& npc) const;
    void activateNext();

    bool activatedByChain_ = false;  // switched on by the trigger before it, not by the scene
};

}  // namespace game
