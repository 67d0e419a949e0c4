#pragma once
// The touch input rig: named buttons and axes that every input source (keyboard and mouse, game
// pads, the on-screen touch controls, a replayed script) feeds, and that game code reads by name.
//
// A frame of the rig: beginFrame() clears last frame's edges and deltas, the sources press,
// release and set values, then update(seconds) works out the raw and smoothed axis values.
// A button is held while any source holds it; pressed and released this frame are the edges of
// that combined state, so a press and release within one frame reports both edges.
//
// Fixed-step code must not miss a tap on frames that run no fixed step (most frames at a high
// frame rate) nor see it twice on frames that run two. So every edge is also latched for the
// fixed step: read inside a fixed step (the rig follows the world's clock), pressed and released
// mean "since the last fixed step", and each edge is seen by exactly one step, the first that
// runs after it. Frame code keeps seeing the edges of its own frame.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/input_event.h"

namespace engine {

class Clock;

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
    // An empty rig; the game names its buttons and axes (InputBindings).
    InputRig() = default;
    // A rig that reads every name as nothing, without a word: for worlds with no input.
    static InputRig silent();

    ButtonId addButton(std::string name);
    AxisId addAxis(std::string name, AxisSettings settings = {});
    ButtonId buttonId(std::string_view name) const;
    AxisId axisId(std::string_view name) const;
    bool hasButton(std::string_view name) const { return buttonId(name) != kNoInput; }
    bool hasAxis(std::string_view name) const { return axisId(name) != kNoInput; }
    std::vector<std::string> buttonNames() const;
    std::vector<std::string> axisNames() const;
    AxisSettings& axisSettings(AxisId axis) { return axes_[static_cast<std::size_t>(axis)].settings; }

    // Reads. An unknown name reads as 0 or false and is logged the first time. Pressed and
    // released (buttons and keys) read the fixed-step latch while the clock is in a fixed step.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;

    // Keys as such (the back key), whatever the bindings.
    bool getKey(Key key) const { return keys_[index(key)].held; }
    bool getKeyDown(Key key) const { return seen(keys_[index(key)].down); }
    bool getKeyUp(Key key) const { return seen(keys_[index(key)].up); }

    // The clock whose fixed steps read the latched edges; null: every read is a frame read.
    void followClock(const Clock* clock) { clock_ = clock; }

    // Feeding, by the sources. beginFrame also forgets the edges a fixed step has seen.
    void beginFrame();
    // After each fixed step's hooks: the edges it could see now belong to it alone.
    void fixedStepRan();
    // Forgets every edge kept for fixed steps (while the game is paused no step runs, and a
    // press made on a pause screen must not reach play when it resumes).
    void dropStepLatches();
    // Presses and releases are counted, so two sources (or two keys) holding one button keep it
    // held until both let go. A release with nothing holding is ignored.
    void press(ButtonId button);
    void release(ButtonId button);
    void setAxis(AxisId axis, InputSource source, float value);
    void addAxisDelta(AxisId axis, float delta);
    void setKey(Key key, bool down);
    void update(float seconds);

private:
    // One edge: whether it happened this frame, and whether a fixed step still has it to see.
    struct Edge {
        bool frame = false;
        bool latched = false;
        bool bound = false;        // a fixed step has run since: only that step sees it
        double boundStep = 0;      // that step's fixed time
        void set() {
            frame = latched = true;
            bound = false;
        }
    };
    struct Button {
        std::string name;
        int holds = 0;
        Edge down, up;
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
        bool held = false;
        Edge down, up;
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
    bool inFixedStep() const;
    bool seen(const Edge& edge) const;
    template <class F>
    void forEachEdge(F&& f);

    std::vector<Button> buttons_;
    std::vector<Axis> axes_;
    std::map<std::string, int, std::less<>> buttonIndex_;
    std::map<std::string, int, std::less<>> axisIndex_;
    std::array<KeyState, kKeyCount> keys_{};
    mutable std::set<std::string, std::less<>> reported_;
    bool reportsUnknown_ = true;
    const Clock* clock_ = nullptr;
};

}  // namespace engine
