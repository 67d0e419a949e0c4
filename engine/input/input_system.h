#pragma once
// Input for a world: each frame, before any game code runs, it clears the rig's edges, feeds it
// the frame's events (keyboard and mouse, game pads, touch and the mouse as a finger on the
// touch controls) and any due events of the input script, then smooths the axes by the frame's
// unscaled time, so input keeps working while the game is paused. After each fixed step it
// tells the rig, so every press reaches exactly one fixed step (see input_rig.h).
//
// The app creates it after the world with the InputFrame it fills each frame and the game's
// bindings, and may load and save the touch layout.
#include <array>
#include <filesystem>
#include <string>

#include "engine/core/world_system.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_rig.h"
#include "engine/input/keyboard_mouse_source.h"
#include "engine/input/pad_source.h"
#include "engine/input/script_player.h"
#include "engine/input/touch_controls.h"

namespace engine {

struct InputFrame;
class SettingsStore;
class World;

class InputSystem final : public WorldSystem {
public:
    InputSystem(World& world, const InputFrame& frame, const InputBindings& bindings);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system joined to that world, or null.
    static InputSystem* of(const World& world);
    // That system's rig, or a rig that reads every name as nothing, silently (bare worlds).
    static const InputRig& rigOf(const World& world);

    InputRig& rig() { return rig_; }
    const InputRig& rig() const { return rig_; }
    KeyboardMouseSource& keyboardMouse() { return keyboardMouse_; }
    PadSource& pads() { return pads_; }
    TouchControls& touchControls() { return touch_; }
    const TouchControls& touchControls() const { return touch_; }
    ScriptPlayer& script() { return script_; }

    // Reads and starts a script; false with the reason in `error` (nothing changes then).
    bool playScript(const std::filesystem::path& file, std::string& error);

    // A mouse click on a shown touch control works it like a finger; elsewhere it is a mouse
    // click.
    bool mouseAsFinger = true;

    void beginFrame(World& world) override;
    void fixedStep(World& world) override;

private:
    void route(const InputEvent& event);
    bool mouseToTouch(TouchPhase phase, float x, float y);
    // A click on an interface control is the control's, not the game's: its press and release
    // do not reach the rig's mouse bindings.
    bool clickTakenByInterface(const input::MouseButtonEvent& e);

    World& world_;
    std::array<bool, KeyboardMouseSource::kMouseButtons> clickOnInterface_{};
    const InputFrame& frame_;
    InputRig rig_;
    KeyboardMouseSource keyboardMouse_;
    PadSource pads_;
    TouchControls touch_;
    ScriptPlayer script_;
};

}  // namespace engine
