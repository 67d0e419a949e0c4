/*
 * Keeps at most one panel of a list chosen at a time, switching by index. Opening a panel first
 * sends the others away and then shows the chosen one; panels with an AnimatedPanel slide, the
 * rest are switched on or off at once. Empty references in the list are skipped.
 */
#include "engine/kits/panel_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/kits/animated_panel.h"

namespace engine {
namespace {

void show(SceneObject& panel, bool on) {
    if (AnimatedPanel* a = panel.getComponent<AnimatedPanel>()) {
        // A panel fully in place is left alone, since moveIn would slide it in again from its
        // offset.
        if (on && !a->isShown())
            a->moveIn();
        else if (!on)
            a->moveOut();
        return;
    }
    panel.setActive(on);
}

}  // namespace

void PanelManager::onStart() {
    if (startPanel >= 0) openPanel(startPanel);
}

void PanelManager::openPanel(int index) {
    // Checked before any panel is touched, so a bad index leaves the current one open.
    if (index < 0 || index >= static_cast<int>(panels.size())) {
        logWarning("PanelManager: no panel " + std::to_string(index) + " (there are " + std::to_string(panels.size()) + ")");
        return;
    }
    for (int i = 0; i < static_cast<int>(panels.size()); ++i)
        if (SceneObject* p = panels[static_cast<std::size_t>(i)].get(); p && i != index) show(*p, false);
    if (SceneObject* p = panels[static_cast<std::size_t>(index)].get()) show(*p, true);
    current_ = index;
}

void PanelManager::closeAll() {
    for (const Ref<SceneObject>& r : panels)
        if (SceneObject* p = r.get()) show(*p, false);
    current_ = -1;
}

void PanelManager::describe(TypeBuilder<PanelManager>& type) {
    type.field("panels", &PanelManager::panels)
        .field("startPanel", &PanelManager::startPanel)
        .operation("OpenPanel", &PanelManager::openPanel)
        .operation("CloseAll", &PanelManager::closeAll);
}

}  // namespace engine
