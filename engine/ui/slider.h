#pragma once
// A value between min and max, set by pressing or dragging along the slider. onValueChanged
// receives the new value and runs only on a change, from the pointer or from code
// (setValueWithoutNotify changes it quietly). The fill and handle objects follow the value.
#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<std::string_view, SliderDirection> values[] = {
        {"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}};
};

class RectTransform;

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    UiEvent onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setRange(float min, float max);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool takesDrag() const override { return true; }
    void pointerDown(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void updateWidget(float unscaledDeltaTime) override;

    static void describe(TypeBuilder<Slider>& type);

private:
    float constrained(float v) const;
    void followPointer(Vec2 position);
    void placeParts();
};

}  // namespace engine
