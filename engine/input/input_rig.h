#pragma once
// The touch input rig: named buttons and axes that every input source (keyboard and mouse, game
// pads, the on-screen touch controls, a replayed script) feeds, and that game code reads by name.
//
// A frame of the rig: beginFrame() clears last frame's edges and deltas, the sources press,
// release and set values, then update(seconds) works out the raw and smoothed axis values.
// A button is held while any source holds it; pressed and released this frame are the edges of
// that combined state, so a press and release within one frame reports both edges.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/input_event.h"

namespace engine {

enum class InputSource : std::uint8_t { KeyboardMouse, Pad, Touch, Script };
inline constexpr std::size_t kInputSourceCount = 4;

enum class AxisKind : std::uint8_t {
    // Holds its value until a source changes it (sticks, triggers, the direction pad); the
    // source with the largest magnitude wins.
    Absolute,
    // Motion within the frame (mouse, wheel, look pad); every source's deltas add up, and the
    // value is back to 0 the next frame.
    Delta,
};

struct AxisSettings {
    AxisKind kind = AxisKind::Absolute;
    // Units per second the smoothed value moves toward a non-zero raw value; 0 or less: at once.
    float sensitivity = 0.0f;
    // Units per second it falls back to 0 when the raw value is 0; 0 or less: at once.
    float gravity = 0.0f;
    // Jump to 0 first when the raw value changes sign.
    bool snap = false;
};

using ButtonId = int;
using AxisId = int;
inline constexpr int kNoInput = -1;

class InputRig {
public:
    // An empty rig; standardInputRig() gives the one with every name the game reads.
    InputRig() = default;

    ButtonId addButton(std::string name);
    AxisId addAxis(std::string name, AxisSettings settings = {});
    ButtonId buttonId(std::string_view name) const;
    AxisId axisId(std::string_view name) const;
    bool hasButton(std::string_view name) const { return buttonId(name) != kNoInput; }
    bool hasAxis(std::string_view name) const { return axisId(name) != kNoInput; }
    std::vector<std::string> buttonNames() const;
    std::vector<std::string> axisNames() const;
    AxisSettings& axisSettings(AxisId axis) { return axes_[static_cast<std::size_t>(axis)].settings; }

    // Reads. An unknown name reads as 0 or false and is logged the first time.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;

    // Keys as such (the back key), whatever the bindings.
    bool getKey(Key key) const { return keys_[index(key)].held; }
    bool getKeyDown(Key key) const { return keys_[index(key)].down; }
    bool getKeyUp(Key key) const { return keys_[index(key)].up; }

    // Feeding, by the sources.
    void beginFrame();
    // Presses and releases are counted, so two sources (or two keys) holding one button keep it
    // held until both let go. A release with nothing holding is ignored.
    void press(ButtonId button);
    void release(ButtonId button);
    void setAxis(AxisId axis, InputSource source, float value);
    void addAxisDelta(AxisId axis, float delta);
    void setKey(Key key, bool down);
    void update(float seconds);

private:
    struct Button {
        std::string name;
        int holds = 0;
        bool down = false;
        bool up = false;
    };
    struct Axis {
        std::string name;
        AxisSettings settings;
        std::array<float, kInputSourceCount> sources{};
        float delta = 0.0f;
        float raw = 0.0f;
        float value = 0.0f;
    };
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::F11) + 1;
    // Keys this table does not know read as Key::Other.
    static std::size_t index(Key key) {
        const auto i = static_cast<std::size_t>(key);
        return i < kKeyCount ? i : 0;
    }
    const Button* findButton(std::string_view name) const;
    const Axis* findAxis(std::string_view name) const;
    void reportUnknown(std::string_view kind, std::string_view name) const;

    std::vector<Button> buttons_;
    std::vector<Axis> axes_;
    std::map<std::string, int, std::less<>> buttonIndex_;
    std::map<std::string, int, std::less<>> axisIndex_;
    std::array<KeyState, kKeyCount> keys_{};
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
