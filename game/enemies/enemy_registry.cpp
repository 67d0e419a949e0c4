/*
 * Keeps the list of registered characters and answers requests over it: target searches, the
 * player's move order, the live count and the kill tally. For a search, FindClosestTarget turns
 * the list into plain candidates, lets chooseClosestTarget decide, and hands the result to the
 * asking character through takeTarget. Searches and move orders drop destroyed entries first,
 * because they then dereference every one they use. The player can be offered as a target only
 * after onStart has found him.
 */
#include "game/enemies/enemy_registry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "game/enemies/enemy_calls.h"
#include "game/player/camera_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/state/player_pref.h"

namespace game {

namespace {
constexpr int kFriendlyFaction = 1;
constexpr float kReplyPitchMin = 0.94f;
}  // namespace

void EnemyRegistry::describe(engine::TypeBuilder<EnemyRegistry>& t) {
    t.field("playerObj", &EnemyRegistry::playerObj)
        .field("FPSWalker", &EnemyRegistry::FPSWalker)
        .field("nearestNpcDist", &EnemyRegistry::nearestNpcDist)
        .field("NpcDist", &EnemyRegistry::NpcDist)
        .field("playerDist", &EnemyRegistry::playerDist)
        .field("playerDistMod", &EnemyRegistry::playerDistMod)
        .operation(enemy_calls::RegisterNPC, &EnemyRegistry::RegisterNPC)
        .operation(enemy_calls::UnregisterNPC, &EnemyRegistry::UnregisterNPC)
        .operation(enemy_calls::MoveFolowingNpcs, &EnemyRegistry::MoveFolowingNpcs);
}

// The player is reached through the main camera's CameraControl. If a link is missing,
// playerTransform stays null, playerStance returns nothing, and searches run without a player.
void EnemyRegistry::onStart() {
    const engine::Camera* mainCamera = engine::Camera::main(world());
    const CameraControl* cameraControl = mainCamera ? mainCamera->object().getComponent<CameraControl>() : nullptr;
    if (!cameraControl) return;
    playerObj = cameraControl->playerObj;
    engine::SceneObject* player = playerObj.get();
    if (!player) return;
    FPSWalker = player->getComponent<krelRigidBodyWalker>();
    playerTransform = &player->transform();
}

void EnemyRegistry::RegisterNPC(engine::Component* NpcAI) {
    if (!NpcAI) return;
    if (RegisteredNpc* npc = asRegisteredNpc(NpcAI)) {
        // Duplicates are not checked: a character registered twice has two entries, which
        // liveCount and UnregisterNPC allow for.
        Npcs.emplace_back(npc);
        return;
    }
    // A behaviour type that forgot its character interface would never be found; say so once.
    static bool warned = false;
    // exchange returns the old value, so only the first such call logs; the static flag is shared
    // by all registries in the process.
    if (!std::exchange(warned, true))
        engine::logWarning("EnemyRegistry: a \"" + std::string(NpcAI->typeName()) + "\" component is no character and was not registered");
}

std::optional<PlayerStance> EnemyRegistry::playerStance() const {
    // playerTransform is a raw pointer, so playerObj is tested first: once the player is destroyed
    // the pointer must not be read.
    if (!playerObj || !playerTransform) return std::nullopt;
    PlayerStance stance{playerTransform->position()};
    if (const krelRigidBodyWalker* walker = FPSWalker.get()) {
        stance.crouched = walker->crouched;
        stance.prone = walker->prone;
    }
    return stance;
}

// Characters destroyed without dying (removed at spawn, cleared by a mission) leave the list here.
void EnemyRegistry::dropDestroyed() {
    std::erase_if(Npcs, [](const NpcRef& npc) { return !npc; });
}

void EnemyRegistry::FindClosestTarget(engine::SceneObject* NPC, RegisteredNpc& NpcAIcomponent, engine::Vec3 myPos, float distance,
                                      int myFaction) {
    dropDestroyed();
    const NpcTraits caller = NpcAIcomponent.traits();
    const TargetSeeker seeker{myPos, distance, myFaction, caller.heardPlayer, caller.huntPlayer, caller.sneakRangeMod};

    // The vector is emptied but keeps its storage for the next search.
    candidates_.clear();
    for (const NpcRef& entry : Npcs) {
        bool live = false;
        // Dead characters that are not yet destroyed are listed too, marked by live. Skipping them
        // would shift the positions, and choice.npc is used below as an index into Npcs.
        RegisteredNpc& npc = *entry.get(live);
        // Matches the component or its object, so a character never counts as someone else through
        // a second behaviour on the same object.
        const bool isCaller = &npc == &NpcAIcomponent || &npc.behaviour().object() == NPC;
        candidates_.push_back({npc.npcTransform().position(), npc.traits().factionNum, live, isCaller});
    }

    const TargetChoice choice = chooseClosestTarget(seeker, playerStance(), candidates_);
    // Copied whatever the outcome, even when no target was chosen.
    nearestNpcDist = choice.nearestNpcDist;
    playerDist = choice.playerDist;
    playerDistMod = choice.playerDistMod;

    if (choice.kind == TargetChoice::Kind::Player) {
        const engine::CapsuleCollider* capsule = FPSWalker ? FPSWalker->capsule.get() : nullptr;
        // The aim height for the player is a quarter of the capsule: height 2 gives 0.5, no
        // capsule gives 0.
        NpcAIcomponent.takeTarget({playerTransform, nullptr, capsule ? capsule->height * 0.25f : 0.0f, false, {}});
    } else if (choice.kind == TargetChoice::Kind::Npc) {
        RegisteredNpc& chosen = *Npcs[choice.npc].get();
        engine::Transform& at = chosen.npcTransform();
        // Written only when a character is chosen; otherwise it keeps the value of an earlier
        // search.
        NpcDist = (at.position() - myPos).magnitude();
        const float eyeHeight = chosen.traits().eyeHeight;
        // The last value is the chosen character's eye point, raised along its own up: at (2, 0,
        // 5), upright, with eyeHeight 1.5, it is (2, 1.5, 5).
        NpcAIcomponent.takeTarget({&at, &chosen.behaviour(), eyeHeight, true, at.position() + at.up() * eyeHeight});
    }
}

// Every entry of that character goes, the one after a removed entry included.
void EnemyRegistry::UnregisterNPC(engine::Component* NpcAI) {
    // Destroyed entries go as well, and they are tested first so that behaviour() is asked only of
    // those that still exist.
    std::erase_if(Npcs, [NpcAI](const NpcRef& npc) { return !npc || npc.behaviour() == NpcAI; });
}

int EnemyRegistry::liveCount() const {
    // A character registered twice is listed twice, and is still one character.
    std::vector<const engine::Component*> live;
    for (const NpcRef& npc : Npcs)
        if (npc.isLive()) live.push_back(npc.behaviour());
    // Sorting brings equal pointers together, which unique needs: live entries A, B, A become A,
    // A, B and count as 2.
    std::sort(live.begin(), live.end());
    return static_cast<int>(std::unique(live.begin(), live.end()) - live.begin());
}

// Each call adds one to the total, to one weapon and to one area, so call it once per death.
void EnemyRegistry::recordKill(std::string weapon, std::string area) {
    ++tally_.killed;
    ++tally_.killsByWeapon[std::move(weapon)];
    ++tally_.killsByArea[std::move(area)];
}

// Looks the object up by name on each call; null if the object or its registry component is
// absent.
EnemyRegistry* EnemyRegistry::of(engine::World& world) {
    engine::SceneObject* manager = world.find("NPC Manager");
    return manager ? manager->getComponent<EnemyRegistry>() : nullptr;
}

void EnemyRegistry::MoveFolowingNpcs(engine::Vec3 position) {
    dropDestroyed();
    bool answered = false;
    for (const NpcRef& entry : Npcs) {
        // A dead character can still be listed here, since dropDestroyed removes only those whose
        // object is gone.
        if (!entry.isLive()) continue;
        RegisteredNpc& npc = *entry.get();
        const NpcTraits traits = npc.traits();
        // orderedMove qualifies as well as followPlayer: the loop clears followPlayer on those it
        // sends, and without the second test they could not be redirected by a new order.
        if (traits.leadPlayer || traits.factionNum != kFriendlyFaction || !(traits.followPlayer || traits.orderedMove)) continue;
        npc.GoToPosition(position, true);
        npc.setFlag(NpcFlag::followPlayer, false);
        // One character speaks per order, the first in list order with a reply set; those without
        // one still move and leave the answer to the next.
        if (!answered && (npc.moveReply1() || npc.moveReply2())) {
            answerMoveOrder(npc);
            answered = true;
        }
    }
}

// One of the two replies, heard the same wherever the player stands. The other one stands in for
// a reply that is not set, and a player who switched sound off hears none.
void EnemyRegistry::answerMoveOrder(RegisteredNpc& npc) const {
    engine::Random& random = world().random();
    engine::AudioClipRef reply = random.value() > 0.5f ? npc.moveReply1() : npc.moveReply2();
    if (!reply) reply = npc.moveReply1() ? npc.moveReply1() : npc.moveReply2();
    // Drawn before the early return, so the random sequence advances the same whether or not the
    // reply is heard.
    const float pitch = random.range(kReplyPitchMin, 1.0f);
    engine::AudioSource* voice = npc.npcVoice();
    if (!voice || !PlayerPref::IsSoundOn) return;
    voice->clip = reply;
    voice->pitch = pitch;
    voice->spatialBlend = 0.0f;
    voice->play();
}

}  // namespace game
