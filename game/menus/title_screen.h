#pragma once
// The plain title screen that stands in for the main menu until the menu is built: one button
// starts mission 1 on the saved difficulty, behind the scene's loading screen.
#include "engine/core/component.h"

namespace game {

class TitleScreen : public engine::Component {
public:
    // Loaded directly when the scene has no loader.
    int missionScene = 2;

    void StartMission();

    static void describe(engine::TypeBuilder<TitleScreen>& type);
};

}  // namespace game
