#pragma once
// The plain title screen that stands in for the main menu until the menu is built: one button
// starts mission 1 on the saved difficulty.
#include "engine/core/component.h"

namespace game {

class TitleScreen : public engine::Component {
public:
    int missionScene = 2;

    void StartMission();

    static void describe(engine::TypeBuilder<TitleScreen>& type);
};

}  // namespace game
