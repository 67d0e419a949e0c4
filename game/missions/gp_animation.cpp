/*
 * Slides two banners in and out and fills their texts. Each show operation moves its panel in and
 * schedules the matching hide by name, so the hides must stay registered in describe under the
 * names invoke uses. The references are tested before use, so a scene may leave out a panel or a
 * text.
 */
#include "game/missions/gp_animation.h"

#include "engine/core/log.h"
#include "game/missions/intro_calls.h"
#include "game/missions/mission_calls.h"
#include "game/state/player_pref.h"

namespace game {

void GP_animation::describe(engine::TypeBuilder<GP_animation>& t) {
    t.field("TargetTask", &GP_animation::TargetTask)
        .field("ExtraTaskComplete", &GP_animation::ExtraTaskComplete)
        .field("TxtTargetTask", &GP_animation::TxtTargetTask)
        .field("TxtExtraTaskComple", &GP_animation::TxtExtraTaskComple)
        .operation(intro_calls::TargetTaskTextShow, &GP_animation::TargetTaskTextShow)
        .operation(intro_calls::TargetTaskTextHide, &GP_animation::TargetTaskTextHide)
        .operation(intro_calls::ExtraTaskCompleteShow, &GP_animation::ExtraTaskCompleteShow)
        .operation(mission_calls::ExtraTaskCompleteHide, &GP_animation::ExtraTaskCompleteHide);
}

void GP_animation::onCreate() {
    // Comes before the enabled test, so the task text is filled even when this component is
    // switched off.
    if (TxtTargetTask) TxtTargetTask->setText(PlayerPref::MissionTask);
    if (!enabled()) return;
    // Turns off the panels' own start animation, so that they wait for the show operations.
    for (const auto& panel : {TargetTask, ExtraTaskComplete})
        if (panel) panel->animateOnStart = false;
}

void GP_animation::TargetTaskTextShow() {
    engine::log("TargetTaskTextShow1");
    if (TargetTask) TargetTask->moveIn();
    invoke(intro_calls::TargetTaskTextHide.operation, kBannerSeconds);
}

void GP_animation::TargetTaskTextHide() {
    engine::log("TargetTaskTextShow2");
    if (TargetTask) TargetTask->moveOut();
}

void GP_animation::ExtraTaskCompleteShow(const std::string& Task) {
    engine::log("TargetTaskTextShow3");
    if (TxtExtraTaskComple) TxtExtraTaskComple->setText(Task);
    if (ExtraTaskComplete) ExtraTaskComplete->moveIn();
    invoke(mission_calls::ExtraTaskCompleteHide.operation, kBannerSeconds);
}

// Reached from the timer above and also from GP_manager, which calls it by name once the kills and
// extra tasks are complete.
void GP_animation::ExtraTaskCompleteHide() {
    engine::log("TargetTaskTextShow4");
    if (ExtraTaskComplete) ExtraTaskComplete->moveOut();
}

}  // namespace game
