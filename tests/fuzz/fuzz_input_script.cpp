// Input-script text in: the reader must give a script or one error line, and never crash or
// echo more than a short excerpt of what it was given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/input/input_rig.h"
#include "engine/input/input_script.h"

namespace {

const engine::InputRig& rig() {
    static const engine::InputRig made = [] {
        engine::InputRig r;
        for (const char* button : {"Fire", "Jump", "Use", "Pause", "Throw Grenade"}) r.addButton(button);
        for (const char* axis : {"Joystick Move X", "Joystick Move Y", "Mouse X"}) r.addAxis(axis);
        return r;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogOutput({.echoInfo = false, .echoWarnings = false});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::InputScriptResult result = engine::parseInputScript(text, "fuzz.txt", rig());
    // Exactly one of the two; the events come in time order.
    if (result.script.has_value() == !result.error.empty()) __builtin_trap();
    if (result.script) {
        double last = -1e300;
        for (const engine::ScriptEvent& e : result.script->events) {
            if (!(e.time >= last)) __builtin_trap();
            last = e.time;
        }
    }
    return 0;
}
