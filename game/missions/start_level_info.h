#pragma once
// Shows the intro's information panel for this mission; and a component that fires its scene
// events once at creation.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_event.h"

namespace game {

class StartLevel_info : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Level_One_info;
    engine::Ref<engine::SceneObject> other_level_info;

    void onCreate() override;

    static void describe(engine::TypeBuilder<StartLevel_info>& type);
};

class StartInfoSkipper : public engine::Component {
public:
    engine::UiEvent onSkip;

    void onCreate() override;

    static void describe(engine::TypeBuilder<StartInfoSkipper>& type);
};

}  // namespace game
