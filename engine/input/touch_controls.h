#pragma once
// The on-screen touch controls: sticks, look pads and labelled buttons that the game declares
// (InputBindings), hit-tested here and drawn by the interface where the scene puts them
// (TouchControlsCanvas), so windows opened over them stay on top and take the pointer there.
// A finger (or the mouse, which counts as one while they show) belongs to the control it went
// down on until it lifts. Each control can be moved, resized and made more or less opaque; the
// layout is kept in the saved-settings store under "TouchLayout.<control>.x", ".y", ".size"
// and ".opacity".
//
// They show while a scene shows them, and then only on a device that has been touched, so a
// desktop played with mouse and keyboard keeps a clear view: the saved "TouchControls.Show"
// holds "auto" (the default: from the first finger on the screen), "always" or "never".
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
#include "engine/input/input_bindings.h"
#include "engine/input/input_rig.h"
#include "engine/math/vec.h"
#include "engine/platform/input_event.h"

namespace engine {

class DrawList2D;
class Image;
class SettingsStore;

enum class TouchControlsShow : std::uint8_t { Auto, Always, Never };

// Whatever is drawn over the controls and takes the pointer there (the interface's windows).
class TouchCover {
public:
    virtual ~TouchCover() = default;
    virtual bool coversControlsAt(Vec2 point) const = 0;
};

struct TouchControl {
    std::string name;
    TouchControlKind kind = TouchControlKind::Button;
    std::vector<ButtonId> buttons;
    AxisId axisX = kNoInput, axisY = kNoInput;
    TouchLayout layout;
    TouchLayout defaults;
    std::string label;
    std::shared_ptr<const Image> icon;  // drawn over a button in place of its label when set
    // Live state.
    std::optional<std::int64_t> finger;
    bool working = false;  // the finger drives the control (not an edit drag)
    Vec2 lastPoint;  // pixels
    Vec2 stick;      // -1 to 1, up positive
};

class TouchControls {
public:
    // The finger id mouse clicks use.
    static constexpr std::int64_t kMouseFinger = -1;
    static constexpr std::string_view kShowKey = "TouchControls.Show";

    // Names the rig lacks are logged and left unbound.
    TouchControls(InputRig& rig, const std::vector<TouchControlDeclaration>& controls);

    const std::vector<TouchControl>& controls() const { return controls_; }
    TouchControl* find(std::string_view name);
    const TouchControl* find(std::string_view name) const;

    // Moving, resizing and fading; values are clamped into range. False for an unknown control.
    bool setLayout(std::string_view name, TouchLayout layout);
    void resetLayout();
    // The layout and "TouchControls.Show". Missing keys keep the default; a stored value of
    // the wrong type or out of range is logged and the default kept for it.
    void loadLayout(const SettingsStore& store);
    void saveLayout(SettingsStore& store) const;

    // Hidden controls neither draw nor take fingers; hiding lets go of every finger. They show
    // while a scene shows them (a TouchControlsCanvas is active, so menus get none) and the
    // show setting allows: "auto" once a finger has touched the screen.
    bool visible() const { return visible_; }
    void canvasShown();
    void canvasHidden();
    void setShow(TouchControlsShow show);
    TouchControlsShow show() const { return show_; }
    // A finger event arrived (mouse clicks do not count).
    void fingerSeen();
    bool fingerWasSeen() const { return fingerSeen_; }
    // What is drawn over the controls; null: nothing. Not owned.
    void setCover(const TouchCover* cover) { cover_ = cover; }
    const TouchCover* cover() const { return cover_; }
    // While editing, dragging a control moves it instead of working it.
    bool editing = false;
    // Axis units a look-pad drag across the whole screen height adds.
    float lookSensitivity = 72.0f;

    void setScreen(const Screen& screen) { screen_ = screen; }
    // The topmost control under a point in pixels, whatever covers it.
    const TouchControl* hitTest(Vec2 point) const;
    // True when a control took the event (or owns the finger).
    bool onTouch(const input::TouchEvent& event);
    bool ownsFinger(std::int64_t finger) const;
    void releaseAll();

    // Discs, knobs, the pad's frame and each control's label.
    void draw(DrawList2D& list) const;

private:
    // Index of the topmost control under the point, or the count when none.
    std::size_t topmostAt(Vec2 point) const;
    void add(const TouchControlDeclaration& declaration);
    void refreshVisible();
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
    TouchControlsShow show_ = TouchControlsShow::Auto;
    bool fingerSeen_ = false;
    const TouchCover* cover_ = nullptr;
};

}  // namespace engine
