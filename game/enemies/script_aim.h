#pragma once
// For input scripts and tests: turns the player's view onto the nearest live enemy, so a script
// can fight the waves whatever order and paths they come in.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

class ScriptAim : public engine::Component {
public:
    float range = 12;  // enemies farther than this are left alone

    // `part` names the body part to aim at ("Head", "Body"); the view stays put with no enemy in range.
    void LookAtNearestEnemy(const std::string& part);

    static void describe(engine::TypeBuilder<ScriptAim>& type);
};

}  // namespace game
