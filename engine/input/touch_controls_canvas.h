#pragma once
// Put on the scene object that stands for the touch controls: while the object is active the
// on-screen controls show, and hiding the object (the intro flight, the menus) hides them.
#include "engine/core/component.h"

namespace engine {

class TouchControlsCanvas final : public Component {
public:
    void onEnable() override;
    void onDisable() override;

private:
    bool showing_ = false;
};

}  // namespace engine
