#pragma once
// The mission's two banners: the task, shown as play begins, and an extra objective met.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/kits/animated_panel.h"
#include "engine/ui/text.h"

namespace game {

class GP_animation : public engine::Component {
public:
    static constexpr float kBannerSeconds = 10.0f;

    engine::Ref<engine::AnimatedPanel> TargetTask;
    engine::Ref<engine::AnimatedPanel> ExtraTaskComplete;
    engine::Ref<engine::Text> TxtTargetTask;
    engine::Ref<engine::Text> TxtExtraTaskComple;

    void onCreate() override;

    void TargetTaskTextShow();
    void TargetTaskTextHide();
    void ExtraTaskCompleteShow(const std::string& Task);
    void ExtraTaskCompleteHide();

    static void describe(engine::TypeBuilder<GP_animation>& type);
};

}  // namespace game
