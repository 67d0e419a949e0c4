/*
 * Creates zombies from a sequence that has no end of its own: each pass makes one attempt, then
 * waits. Points are taken in rotation and templates at random. Creations add to the mission count
 * in PlayerPref, and once that reaches the total the attempts go on but make nothing.
 */
#include "game/enemies/zombie_instantiate.h"

#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/enemies/kill_record.h"
#include "game/state/player_pref.h"

namespace game {

// With 3 points, 0 gives 1 and 2 gives 0. An empty list, or an index left past the end of a
// shortened one, also gives 0.
int nextPointIndex(int current, int count) { return count <= 0 || current + 1 >= count ? 0 : current + 1; }

void ZombieInstantiate::onStart() { startSequence(createEvery(), "CreateZombie"); }

engine::Sequence ZombieInstantiate::createEvery() {
    co_await engine::wait::GameSeconds{kFirstDelay};
    for (;;) {
        CreateZombie();
        if (timeinstantiate > 0)
            co_await engine::wait::GameSeconds{timeinstantiate};
        else
            co_await engine::wait::NextFrame{};  // a zero interval still lets the frame end
    }
}

bool ZombieInstantiate::CreateZombie() {
    // Counted against the mission's enemies like every other spawner, so a long mission cannot
    // fill the world without end.
    if (Point.empty() || Zombie.empty() ||
        !missionAllowsCreation(PlayerPref::Total_Enemy_Instantitale, PlayerPref::TotalEnemy))
        return false;
    // Moved on before use, so from the initial 0 with several points the first zombie appears at
    // index 1. The step is kept when the attempt fails below, so a missing point does not block
    // the rotation.
    temp = nextPointIndex(temp, static_cast<int>(Point.size()));
    const NpcTemplate& pick = Zombie[static_cast<std::size_t>(world().random().range(0, static_cast<int>(Zombie.size())))];
    const engine::SceneObject* point = Point[static_cast<std::size_t>(temp)].get();
    if (!point || pick.empty()) return false;
    // Made inactive so the zombie knows its target before its own hooks run.
    engine::SceneObject* zombie = world().instantiate(pick.name, nullptr, false);
    if (!zombie) return false;
    zombie->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
    // Counted only once the object exists, so failed attempts do not use up the mission's total.
    ++PlayerPref::Total_Enemy_Instantitale;
    recordSpawn(world());
    // A template without this component is still placed and activated, but gets no target.
    if (AI_For_Zombie* walker = zombie->getComponent<AI_For_Zombie>()) walker->Target = Target;
    zombie->setName("Enemy");
    zombie->setActive(true);
    return true;
}

void ZombieInstantiate::describe(engine::TypeBuilder<ZombieInstantiate>& type) {
    type.field("Point", &ZombieInstantiate::Point)
        .field("Zombie", &ZombieInstantiate::Zombie)
        .field("Target", &ZombieInstantiate::Target)
        .field("timeinstantiate", &ZombieInstantiate::timeinstantiate)
        .field("temp", &ZombieInstantiate::temp);
}

}  // namespace game
