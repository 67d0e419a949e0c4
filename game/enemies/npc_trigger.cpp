/*
 * Switches groups of characters on when the player sets off an ambush, and leads a friendly
 * character from point to point ahead of him. The ambushes put their characters to sleep on
 * creation and wake them from a trigger volume or an item's operation. A MoveTrigger first sends
 * its character off while the player stands in the volume, then watches each update for the
 * arrival. The next link is switched on at the order, not at the arrival, and the character's
 * followed flag holds it back until the walk is over.
 */
#include "game/enemies/npc_trigger.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/player/player_calls.h"
#include "game/state/player_pref.h"

namespace game {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr float kFollowPitchMin = 0.94f;
constexpr float kArrivalTurnSpeed = 10.0f;
constexpr float kArrivalTurnTime = 2.0f;

// Entries that are empty or whose object is gone are skipped, so one missing character does not
// stop the rest.
void setAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (engine::SceneObject* o = ref.get()) o->setActive(active);
}
}  // namespace

// --- EnemyMoveTrigger: an ambush that wakes once, when the player walks in.

void EnemyMoveTrigger::describe(engine::TypeBuilder<EnemyMoveTrigger>& t) {
    t.field("npcsToTrigger", &EnemyMoveTrigger::npcsToTrigger);
}

void EnemyMoveTrigger::onCreate() { setAllActive(npcsToTrigger, false); }

void EnemyMoveTrigger::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(kPlayerTag)) return;
    setAllActive(npcsToTrigger, true);
    // Destroying the trigger's own object is what makes the ambush happen once.
    world().destroy(object());
}

// --- MonsterItemTrap: an ambush that wakes when the player uses the item.

void MonsterItemTrap::describe(engine::TypeBuilder<MonsterItemTrap>& t) {
    t.field("npcsToTrigger", &MonsterItemTrap::npcsToTrigger)
        .operation(std::string(player_calls::ActivateObjectMessage), &MonsterItemTrap::ActivateObject);
}

void MonsterItemTrap::onCreate() { setAllActive(npcsToTrigger, false); }

void MonsterItemTrap::ActivateObject() { setAllActive(npcsToTrigger, true); }

// --- MoveTrigger: one link of a chain that walks a friendly character ahead of the player.

void MoveTrigger::describe(engine::TypeBuilder<MoveTrigger>& t) {
    t.field("npcToMove", &MoveTrigger::npcToMove)
        .field("movePosition", &MoveTrigger::movePosition)
        .field("runToGoal", &MoveTrigger::runToGoal)
        .field("moved", &MoveTrigger::moved)
        .field("rotated", &MoveTrigger::rotated)
        .field("nextMoveTrigger", &MoveTrigger::nextMoveTrigger)
        .field("isStartingTrigger", &MoveTrigger::isStartingTrigger)
        .field("followSnds", &MoveTrigger::followSnds)
        .field("followVol", &MoveTrigger::followVol);
}

void MoveTrigger::onCreate() {
    // A link placed inactive is first created when the chain reaches it; it must stay on then.
    if (!isStartingTrigger && !activatedByChain_) object().setActive(false);
    if (RegisteredNpc* npc = npcToMove.get()) {
        // Prepares the character for being led, even when this link has just switched itself off,
        // so the flags are in place before the chain reaches it.
        npc->setFlag(NpcFlag::followOnUse, false);
        npc->setFlag(NpcFlag::leadPlayer, true);
    }
}

void MoveTrigger::onTriggerStay(engine::Collider& other) {
    if (!other.object().compareTag(kPlayerTag) || moved) return;
    RegisteredNpc* npc = npcToMove.get();
    // A character still walking to an earlier link's goal has followed set, so the order waits. As
    // this runs while the player stays inside, it is tried again until the character is free.
    if (!npc || !npc->behaviour().enabled() || npc->traits().followed || !movePosition) return;
    orderMove(*npc);
}

void MoveTrigger::orderMove(RegisteredNpc& npc) {
    npc.GoToPosition(movePosition->transform().position(), runToGoal);
    if (!followSnds.empty()) sayFollowMe(npc);
    activateNext();
    npc.setFlag(NpcFlag::followed, true);
    moved = true;
}

// One of the lines at random, heard from where the character stands.
void MoveTrigger::sayFollowMe(RegisteredNpc& npc) const {
    engine::Random& random = world().random();
    // Needs a non-empty list, which orderMove checks before calling. Line and pitch are drawn
    // before the sound checks, so the random sequence advances the same with sound on or off.
    const engine::AudioClipRef line = followSnds[random.indexBelow(followSnds.size())];
    const float pitch = random.range(kFollowPitchMin, 1.0f);
    engine::AudioSource* voice = npc.npcVoice();
    if (!voice || !line || !PlayerPref::IsSoundOn) return;
    voice->clip = line;
    voice->volume = followVol;
    voice->pitch = pitch;
    voice->spatialBlend = 1.0f;
    voice->play();
}

void MoveTrigger::activateNext() {
    MoveTrigger* next = nextMoveTrigger.get();
    if (!next) return;
    // Must come before setActive: a link first created by that call reads this flag in onCreate
    // and would otherwise switch itself off again.
    next->activatedByChain_ = true;
    next->object().setActive(true);
    next->moved = false;
}

void MoveTrigger::onUpdate() {
    if (!moved || rotated || !movePosition) return;
    RegisteredNpc* npc = npcToMove.get();
    if (!npc) return;
    const engine::Vec3 goal = movePosition->transform().position();
    // Arrival is judged by the character's own pickNextDestDist: at its default of 2.5, a distance
    // of 2.4 counts and exactly 2.5 does not.
    if ((npc->npcTransform().position() - goal).magnitude() >= npc->traits().pickNextDestDist) return;
    npc->setFlag(NpcFlag::cancelRotate, false);
    if (const engine::Transform* player = npc->npcPlayerTransform())
        npc->turnTowards(player->position(), kArrivalTurnSpeed, kArrivalTurnTime, false);
    // Releases the character for the next link, whose onTriggerStay refuses it until now.
    npc->setFlag(NpcFlag::followed, false);
    object().setActive(false);
    rotated = true;
}

}  // namespace game
