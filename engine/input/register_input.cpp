/*
 * Makes the touch controls canvas type known to the type registry under its name.
 */
#include "engine/input/register_input.h"

#include "engine/core/type_registry.h"
#include "engine/input/touch_controls_canvas.h"

namespace engine {

void registerInputTypes() { registerType<TouchControlsCanvas>("TouchControlsCanvas"); }

}  // namespace engine
