/*
 * Runs the on-screen buttons, sticks and look pads. A finger that begins on a visible control is
 * stored in it, and its later events go to that control wherever the finger moves, until it ends.
 * In use, the control drives the rig; while editing, the same drag moves its layout instead.
 * Layouts are fractions of the screen, turned into pixels when needed, so setScreen must be
 * current before touches arrive. Hiding the controls first ends every touch in progress.
 */
#include "engine/input/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/store/settings_store.h"

namespace engine {

TouchControls::TouchControls(InputRig& rig, const std::vector<TouchControlDeclaration>& controls) : rig_(rig) {
    for (const TouchControlDeclaration& c : controls) add(c);
}

// Names the rig lacks leave no button id behind. The declared layout is kept twice: as the current
// one and as the default for resetLayout and loadLayout.
void TouchControls::add(const TouchControlDeclaration& declaration) {
    TouchControl c;
    c.name = declaration.name;
    c.kind = declaration.kind;
    for (const std::string& b : declaration.buttons)
        if (const ButtonId id = resolveBoundButton(rig_, b); id != kNoInput) c.buttons.push_back(id);
    c.axisX = resolveBoundAxis(rig_, declaration.axisX);
    c.axisY = resolveBoundAxis(rig_, declaration.axisY);
    c.layout = c.defaults = declaration.layout;
    c.label = declaration.label;
    controls_.push_back(std::move(c));
}

TouchControl* TouchControls::find(std::string_view name) {
    for (TouchControl& c : controls_)
        if (c.name == name) return &c;
    return nullptr;
}

const TouchControl* TouchControls::find(std::string_view name) const {
    return const_cast<TouchControls*>(this)->find(name);
}

namespace {

// Smallest size a changed or loaded layout may have: 21.6 pixels on a screen 1080 high.
// updateStick divides by half the size, so it must not reach 0.
constexpr float kMinSize = 0.02f;

// Replaces NaN and infinity first, then limits the range: a center x of 1.3 becomes 1, a NaN x
// becomes 0.5, and a size of 0 becomes 0.02.
TouchLayout clamped(TouchLayout l) {
    const auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    l.center = {clamp01(finiteOr(l.center.x, 0.5f)), clamp01(finiteOr(l.center.y, 0.5f))};
    l.size = clamp(finiteOr(l.size, 0.1f), kMinSize, 1.0f);
    l.opacity = clamp01(finiteOr(l.opacity, 1.0f));
    return l;
}

// For a control named "Jump" and the part "x" this gives "TouchLayout.Jump.x". Loading and saving
// both build keys here, so a renamed control no longer finds its saved layout.
std::string layoutKey(const TouchControl& c, std::string_view part) { return "TouchLayout." + c.name + "." + std::string(part); }

std::optional<TouchControlsShow> showFromName(std::string_view name) {
    if (name == "auto") return TouchControlsShow::Auto;
    if (name == "always") return TouchControlsShow::Always;
    if (name == "never") return TouchControlsShow::Never;
    return std::nullopt;
}

}  // namespace

bool TouchControls::setLayout(std::string_view name, TouchLayout layout) {
    TouchControl* c = find(name);
    if (!c) return false;
    c->layout = clamped(layout);
    return true;
}

void TouchControls::resetLayout() {
    for (TouchControl& c : controls_) c.layout = c.defaults;
}

// Each control starts from its defaults, not from its current layout, so a missing or rejected
// part falls back alone while the other parts still load.
void TouchControls::loadLayout(const SettingsStore& store) {
    for (TouchControl& c : controls_) {
        const auto read = [&](std::string_view part, float& into, float lo, float hi) {
            const std::string key = layoutKey(c, part);
            const SettingValue* v = store.find(key);
            if (!v) return;
            // A setting that is neither float nor int leaves this NaN, and NaN fails the range
            // test below because that test is written as a negation.
            float value = NAN;
            if (const float* f = std::get_if<float>(v)) value = *f;
            if (const int* i = std::get_if<int>(v)) value = static_cast<float>(*i);
            if (!(value >= lo && value <= hi)) {
                logWarning("Touch layout \"" + key + "\" holds " + formatSettingValue(*v) + ", not a number from " +
                           formatSettingValue(lo) + " to " + formatSettingValue(hi) + ": the default is kept");
                return;
            }
            into = value;
        };
        TouchLayout l = c.defaults;
        read("x", l.center.x, 0.0f, 1.0f);
        read("y", l.center.y, 0.0f, 1.0f);
        read("size", l.size, kMinSize, 1.0f);
        read("opacity", l.opacity, 0.0f, 1.0f);
        c.layout = l;
    }
    // Applied through setShow, so loading can show or hide the controls at once.
    if (const SettingValue* v = store.find(kShowKey)) {
        const std::string* text = std::get_if<std::string>(v);
        const std::optional<TouchControlsShow> show = text ? showFromName(*text) : std::nullopt;
        if (show)
            setShow(*show);
        else
            logWarning("\"" + std::string(kShowKey) + "\" holds " + formatSettingValue(*v) +
                       ", not auto, always or never: auto is kept");
    }
}

// Writes the current layout of every control, changed or not; the show mode is not written here.
void TouchControls::saveLayout(SettingsStore& store) const {
    for (const TouchControl& c : controls_) {
        store.setFloat(layoutKey(c, "x"), c.layout.center.x);
        store.setFloat(layoutKey(c, "y"), c.layout.center.y);
        store.setFloat(layoutKey(c, "size"), c.layout.size);
        store.setFloat(layoutKey(c, "opacity"), c.layout.opacity);
    }
}

// The controls show only while at least one canvas is up and the mode asks for them; auto asks
// once a finger has been seen. Touches are released when hidden, so no button stays pressed under
// a control that is gone.
void TouchControls::refreshVisible() {
    const bool wanted = show_ == TouchControlsShow::Always || (show_ == TouchControlsShow::Auto && fingerSeen_);
    const bool visible = canvases_ > 0 && wanted;
    if (!visible) releaseAll();
    visible_ = visible;
}

void TouchControls::canvasShown() {
    ++canvases_;
    refreshVisible();
}

void TouchControls::canvasHidden() {
    // Never drops below 0, so an extra hide cannot cancel a later show.
    canvases_ = std::max(0, canvases_ - 1);
    refreshVisible();
}

void TouchControls::setShow(TouchControlsShow show) {
    show_ = show;
    refreshVisible();
}

// Stays set once true, so auto mode does not hide the controls again when the finger lifts.
void TouchControls::fingerSeen() {
    if (fingerSeen_) return;
    fingerSeen_ = true;
    refreshVisible();
}

Vec2 TouchControls::centerPixels(const TouchControl& c) const {
    return {c.layout.center.x * static_cast<float>(screen_.width), c.layout.center.y * static_cast<float>(screen_.height)};
}

// Size is a fraction of the height alone, so a control keeps its shape on any aspect ratio: 0.2 on
// a screen 1080 high is 216 pixels.
float TouchControls::sizePixels(const TouchControl& c) const { return c.layout.size * static_cast<float>(screen_.height); }

// A look pad is a square and the other kinds are circles; a point exactly on the edge is inside.
bool TouchControls::contains(const TouchControl& c, Vec2 point) const {
    const Vec2 offset = point - centerPixels(c);
    const float half = sizePixels(c) * 0.5f;
    if (c.kind == TouchControlKind::LookPad) return std::fabs(offset.x) <= half && std::fabs(offset.y) <= half;
    return offset.sqrMagnitude() <= half * half;
}

// Searches from the end, so the control added later wins where two overlap. The list's size means
// no hit, which is also the answer while hidden.
std::size_t TouchControls::topmostAt(Vec2 point) const {
    if (!visible_) return controls_.size();
    for (std::size_t i = controls_.size(); i-- > 0;)
        if (contains(controls_[i], point)) return i;
    return controls_.size();
}

const TouchControl* TouchControls::hitTest(Vec2 point) const {
    const std::size_t i = topmostAt(point);
    return i < controls_.size() ? &controls_[i] : nullptr;
}

bool TouchControls::ownsFinger(std::int64_t finger) const {
    return std::any_of(controls_.begin(), controls_.end(), [finger](const TouchControl& c) { return c.finger == finger; });
}

// Returns whether a control took the event. A finger already on a control is handled first, before
// any cover or hit test, so its release cannot be lost. A second Began from it counts as a move,
// and any phase other than Began or Moved ends it. A finger that began elsewhere is never picked
// up by sliding onto a control.
bool TouchControls::onTouch(const input::TouchEvent& event) {
    const Vec2 point{event.x, event.y};
    for (TouchControl& c : controls_) {
        if (c.finger != event.finger) continue;
        if (event.phase == TouchPhase::Moved || event.phase == TouchPhase::Began)
            move(c, point);
        else
            end(c);
        return true;
    }
    if (event.phase != TouchPhase::Began) return false;
    if (cover_ && cover_->coversControlsAt(point)) return false;
    const std::size_t hit = topmostAt(point);
    if (hit == controls_.size()) return false;
    begin(controls_[hit], event.finger, point);
    return true;
}

void TouchControls::begin(TouchControl& c, std::int64_t finger, Vec2 point) {
    c.finger = finger;
    c.lastPoint = point;
    // Fixed for the whole touch, so switching editing on or off midway cannot leave a button
    // pressed without its release.
    c.working = !editing;
    if (!c.working) return;
    if (c.kind == TouchControlKind::Button)
        for (ButtonId b : c.buttons) rig_.press(b);
    // A stick reads the position at once, so touching off its center already tilts it.
    if (c.kind == TouchControlKind::Stick) updateStick(c, point);
}

void TouchControls::move(TouchControl& c, Vec2 point) {
    const Vec2 delta = point - c.lastPoint;
    c.lastPoint = point;
    const auto height = static_cast<float>(screen_.height);
    if (!c.working) {
        TouchLayout l = c.layout;
        // Each axis is divided by its own screen side: 192 pixels across a 1920 wide screen move
        // the center by 0.1. Clamping keeps the center on the screen.
        l.center += Vec2{delta.x / static_cast<float>(screen_.width), delta.y / height};
        c.layout = clamped(l);
        return;
    }
    if (c.kind == TouchControlKind::Stick) updateStick(c, point);
    if (c.kind == TouchControlKind::LookPad) {
        // Both axes divide by the height, so equal finger travel turns equally either way and does
        // not depend on resolution: 108 pixels at height 1080 give 0.1 times lookSensitivity. The
        // y sign is flipped because screen y grows downward.
        rig_.addAxisDelta(c.axisX, delta.x / height * lookSensitivity);
        rig_.addAxisDelta(c.axisY, -delta.y / height * lookSensitivity);
    }
}

void TouchControls::end(TouchControl& c) {
    // The finger is let go even after an edit drag, which never pressed anything and so returns
    // next.
    c.finger.reset();
    if (!c.working) return;
    c.working = false;
    if (c.kind == TouchControlKind::Button)
        for (ButtonId b : c.buttons) rig_.release(b);
    if (c.kind == TouchControlKind::Stick) {
        c.stick = {};
        rig_.setAxis(c.axisX, InputSource::Touch, 0.0f);
        rig_.setAxis(c.axisY, InputSource::Touch, 0.0f);
    }
}

// With size 0.2 on a screen 1080 high the radius is 108 pixels, so a finger 54 right of and 54
// above the center gives (0.5, 0.5). Past the rim only the direction counts and the length stays
// 1.
void TouchControls::updateStick(TouchControl& c, Vec2 point) {
    const float radius = sizePixels(c) * 0.5f;
    Vec2 v = (point - centerPixels(c)) / radius;
    v.y = -v.y;
    if (v.sqrMagnitude() > 1.0f) v = v.normalized();
    c.stick = v;
    rig_.setAxis(c.axisX, InputSource::Touch, v.x);
    rig_.setAxis(c.axisY, InputSource::Touch, v.y);
}

// Ending a touch clears its finger, so later moves of a finger still down are ignored until it
// begins again.
void TouchControls::releaseAll() {
    for (TouchControl& c : controls_)
        if (c.finger) end(c);
}

}  // namespace engine
