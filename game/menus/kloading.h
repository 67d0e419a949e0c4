#pragma once
// The start scene's loader: after a short real-time pause, loads the main menu in the background.
#include "engine/core/component.h"
#include "engine/core/scene_director.h"
#include "engine/ui/ui_image.h"

namespace game {

class kloading : public engine::Component {
public:
    // The picture whose fill shows the load's progress / 0.9.
    engine::Ref<engine::UiImage> loading;

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<kloading>& type);

private:
    engine::Sequence loadMenu();
    std::shared_ptr<const engine::LoadProgress> async_;
};

}  // namespace game
