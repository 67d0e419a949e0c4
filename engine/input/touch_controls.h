#pragma once
// The on-screen touch controls: a move stick, a look pad and buttons, drawn as an overlay and
// hit-tested here. A finger (or the mouse, which counts as one) belongs to the control it went
// down on until it lifts. Each control can be moved, resized and made more or less opaque; the
// layout is kept in the saved-settings store under "TouchLayout.<control>.x", ".y", ".size"
// and ".opacity".
//
// Positions are fractions of the screen (0,0 top left, 1,1 bottom right) and sizes fractions of
// the screen height, so a layout fits any resolution.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input_rig.h"
#include "engine/math/vec.h"
#include "engine/platform/input_event.h"
#include "engine/render/overlay_2d.h"

namespace engine {

class Image;
class SettingsStore;

enum class TouchControlKind : std::uint8_t {
    Stick,    // "Joystick Move X/Y" from the finger's offset from the centre
    LookPad,  // "Mouse X/Y" from the finger's motion
    Button,   // presses its rig buttons while a finger is on it
};

struct TouchLayout {
    Vec2 center;           // fraction of the screen width and height
    float size = 0.1f;     // fraction of the screen height: the diameter, or the pad's side
    float opacity = 0.5f;  // 0 invisible (still works) to 1
};

struct TouchControl {
    std::string name;
    TouchControlKind kind = TouchControlKind::Button;
    std::vector<ButtonId> buttons;
    TouchLayout layout;
    TouchLayout defaults;
    std::shared_ptr<const Image> icon;  // drawn over a button when set
    // Live state.
    std::optional<std::int64_t> finger;
    bool working = false;  // the finger drives the control (not an edit drag)
    Vec2 lastPoint;  // pixels
    Vec2 stick;      // -1 to 1, up positive
};

class TouchControls final : public Overlay2D {
public:
    // The finger id mouse clicks use.
    static constexpr std::int64_t kMouseFinger = -1;

    explicit TouchControls(InputRig& rig);

    const std::vector<TouchControl>& controls() const { return controls_; }
    TouchControl* find(std::string_view name);
    const TouchControl* find(std::string_view name) const;

    // Moving, resizing and fading; values are clamped into range. False for an unknown control.
    bool setLayout(std::string_view name, TouchLayout layout);
    void resetLayout();
    // Missing keys keep the default; a stored value of the wrong type or out of range is
    // logged and the default kept for it.
    void loadLayout(const SettingsStore& store);
    void saveLayout(SettingsStore& store) const;

    // Hidden controls neither draw nor take fingers; hiding lets go of every finger. They start
    // hidden: a scene that wants them shows them (a TouchControlsCanvas), so menus get none.
    void setVisible(bool visible);
    bool visible() const { return visible_; }
    // Shown while at least one canvas object showing them is active.
    void canvasShown();
    void canvasHidden();
    // While editing, dragging a control moves it instead of working it.
    bool editing = false;
    // Rig "Mouse X/Y" units for a look-pad drag across the whole screen height.
    float lookSensitivity = 72.0f;

    void setScreen(const Screen& screen) { screen_ = screen; }
    // The topmost control under a point in pixels.
    const TouchControl* hitTest(Vec2 point) const;
    // True when a control took the event (or owns the finger).
    bool onTouch(const input::TouchEvent& event);
    bool ownsFinger(std::int64_t finger) const;
    void releaseAll();

    void buildOverlay(DrawList2D& list) override;
    int overlayOrder() const override { return 100; }

private:
    // Index of the topmost control under the point, or the count when none.
    std::size_t topmostAt(Vec2 point) const;
    TouchControl& add(std::string name, TouchControlKind kind, std::vector<std::string_view> buttons, TouchLayout layout);
    Vec2 centerPixels(const TouchControl& c) const;
    float sizePixels(const TouchControl& c) const;
    bool contains(const TouchControl& c, Vec2 point) const;
    void begin(TouchControl& c, std::int64_t finger, Vec2 point);
    void move(TouchControl& c, Vec2 point);
    void end(TouchControl& c);
    void updateStick(TouchControl& c, Vec2 point);

    InputRig& rig_;
    std::vector<TouchControl> controls_;
    Screen screen_;
    bool visible_ = false;
    int canvases_ = 0;
    AxisId moveX_, moveY_, mouseX_, mouseY_;
};

}  // namespace engine
