/*
 * Puts six kit types into the type registry, each under a string equal to its class name; renaming
 * a class does not change its registered name.
 */
#include "engine/kits/register_kits.h"

#include "engine/core/type_registry.h"
#include "engine/kits/animated_panel.h"
#include "engine/kits/minimap.h"
#include "engine/kits/modal_window.h"
#include "engine/kits/panel_manager.h"

namespace engine {

void registerKitTypes() {
    registerType<AnimatedPanel>("AnimatedPanel");
    registerType<PanelManager>("PanelManager");
    registerType<ModalWindow>("ModalWindow");
    registerType<WindowManager>("WindowManager");
    registerType<MinimapMarker>("MinimapMarker");
    registerType<Minimap>("Minimap");
}

}  // namespace engine
