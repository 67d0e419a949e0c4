/*
 * Builds a rig from a game's declared names, then turns bound names into that rig's ids.
 */
#include "engine/input/input_bindings.h"

#include "engine/core/log.h"

namespace engine {

InputRig makeInputRig(const InputBindings& bindings) {
    InputRig rig;
    for (const std::string& name : bindings.buttons) rig.addButton(name);
    // A repeated axis name adds no second axis; the later settings replace the earlier ones.
    for (const AxisDeclaration& axis : bindings.axes) rig.addAxis(axis.name, axis.settings);
    return rig;
}

ButtonId resolveBoundButton(const InputRig& rig, const std::string& name) {
    const ButtonId id = rig.buttonId(name);
    if (id == kNoInput) logWarning("Input binding to \"" + name + "\": no such button in the rig");
    return id;
}

AxisId resolveBoundAxis(const InputRig& rig, const std::string& name) {
    // Tested before the lookup, so an axis left unfed on purpose logs nothing.
    if (name.empty()) return kNoInput;
    const AxisId id = rig.axisId(name);
    if (id == kNoInput) logWarning("Input binding to axis \"" + name + "\": no such axis in the rig");
    return id;
}

}  // namespace engine
