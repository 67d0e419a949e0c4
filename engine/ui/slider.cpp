/*
 * Keeps a value inside its range and moves the fill and handle to match. Pointer input runs
 * through followPointer and setNormalizedValue to setValue, the one place that raises
 * onValueChanged; setRange ends there too. setValueWithoutNotify and updateWidget apply the same
 * constraint without the event. placeParts expresses the value purely as anchors.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::constrained(float v) const {
    // Sorting the ends allows a reversed range. NaN and either infinity become the lower end, so
    // the equality test in setValue works on ordinary numbers.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = constrained(v);
    // Compared after constraining, so dragging on past the end raises no more events: at 1 in a
    // range of 0 to 1, setValue(3) does nothing.
    if (v == value) return;
    value = v;
    placeParts();
    // Comes last, so a listener that reads the slider finds the new value and the parts already
    // placed.
    onValueChanged.invoke(value);
}

void Slider::setValueWithoutNotify(float v) {
    value = constrained(v);
    placeParts();
}

void Slider::setRange(float min, float max) {
    minValue = min;
    maxValue = max;
    // Passing the old value back raises the event only if the new range moves it: 8 becomes 5 in a
    // range of 0 to 5. If it still fits, the parts wait for the next updateWidget.
    setValue(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(lerpUnclamped(minValue, maxValue, clamp01(t))); }

void Slider::followPointer(Vec2 p) {
    const Rect& r = rect();
    float t = 0;
    // Measures from the edge where the value starts; y grows downwards, so BottomToTop counts from
    // the bottom. In a rect at x 100, 200 wide, a pointer at 150 gives 0.25 from the left or 0.75
    // from the right. Positions outside go beyond 0 to 1 and are clamped by setNormalizedValue.
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
        case SliderDirection::RightToLeft: t = r.width > 0 ? (r.right() - p.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (r.bottom() - p.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
    }
    setNormalizedValue(t);
}

void Slider::pointerDown(const PointerEvent& e) {
    // Called even when not interactable, so that the pressed state stays in step with the pointer.
    Selectable::pointerDown(e);
    if (interactable) followPointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
    if (interactable) followPointer(e.position);
}

void Slider::placeParts() {
    const float t = normalizedValue();
    Vec2 fillMin{0, 0}, fillMax{1, 1}, handle{t, 0};
    // Anchor 0 is left or top, so the two reversed directions use 1 - t: RightToLeft at 0.25 fills
    // from 0.75 to 1 and puts the handle at 0.75.
    switch (direction) {
        case SliderDirection::LeftToRight: fillMax.x = t; break;
        case SliderDirection::RightToLeft: fillMin.x = 1 - t; handle.x = 1 - t; break;
        case SliderDirection::BottomToTop: fillMin.y = 1 - t; handle = {0, 1 - t}; break;
        case SliderDirection::TopToBottom: fillMax.y = t; handle = {0, t}; break;
    }
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = fillMin;
        f->anchorMax = fillMax;
    }
    if (RectTransform* h = handleRect.get()) {
        const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
        // The anchors meet along the slider's axis and span the other, so the handle's own
        // sizeDelta sets its thickness along the axis.
        h->anchorMin = horizontal ? Vec2{handle.x, 0} : Vec2{0, handle.y};
        h->anchorMax = horizontal ? Vec2{handle.x, 1} : Vec2{1, handle.y};
    }
}

void Slider::updateWidget(float dt) {
    Selectable::updateWidget(dt);
    // value is a public field; a number written to it directly is brought into range here, without
    // an event.
    value = constrained(value);
    placeParts();
}

void Slider::describe(TypeBuilder<Slider>& type) {
    describeSelectable(type);
    type.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .operation("SetValue", &Slider::setValue);
}

}  // namespace engine
