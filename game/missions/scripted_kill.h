#pragma once
// Counts a kill as an enemy's death would, for input scripts and tests: a "KillEnemy" message
// to "GP_Manager" reaches this component first (it sits before the manager), so the shared
// kill count is up by one when the manager's KillEnemy reads it.
#include "engine/core/component.h"

namespace game {

class ScriptedKill : public engine::Component {
public:
    void KillEnemy();

    static void describe(engine::TypeBuilder<ScriptedKill>& type);
};

}  // namespace game
