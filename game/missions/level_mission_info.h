#pragma once
// A mission's own settings, carried by its level: the minutes of a timed mission and its extra
// objectives. Handed to the gameplay manager when the level is placed, before the manager starts
// the mission with them, since one manager serves every mission of its scene.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/missions/gp_holders.h"

namespace game {

class LevelMissionInfo : public engine::Component {
public:
    GP_MissionInfo GPMissionInfo;

    void onCreate() override;

    static void describe(engine::TypeBuilder<LevelMissionInfo>& type);
};

}  // namespace game
