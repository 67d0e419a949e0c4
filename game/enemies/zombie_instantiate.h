#pragma once
// Creates simple zombies at a list of points in turn, each walking to one target, up to the
// mission's enemy count.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/enemies/wave_table.h"

namespace game {

class ZombieInstantiate : public engine::Component {
public:
    static constexpr float kFirstDelay = 0.1f;

    std::vector<engine::Ref<engine::SceneObject>> Point;
    std::vector<NpcTemplate> Zombie;  // templates carrying AI_For_Zombie
    engine::Ref<engine::SceneObject> Target;
    float timeinstantiate = 3;
    int temp = 0;

    void onStart() override;

    // One zombie at the next point; false when nothing could be made.
    bool CreateZombie();

    static void describe(engine::TypeBuilder<ZombieInstantiate>& type);

private:
    engine::Sequence createEvery();
};

// The point after `current` among `count` points, wrapping to 0.
int nextPointIndex(int current, int count);

}  // namespace game
