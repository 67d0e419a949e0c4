/*
 * Paints a value as a filled share of a rectangle: normalizedValue maps it to 0 to 1, and draw
 * lays the fill over a full-size background. The value is stored as given and clamped only when it
 * is read as a fraction.
 */
#include "engine/ui/progress_bar.h"

#include "engine/math/mathf.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

float ProgressBar::normalizedValue() const {
    // Equal ends would divide by zero, so the bar is then either full or empty. Otherwise 20 in a
    // range of 0 to 50 gives 0.4, and a reversed range also works: 8 from 10 down to 0 gives 0.2.
    if (maxValue == minValue) return value >= maxValue ? 1.0f : 0.0f;
    return clamp01((value - minValue) / (maxValue - minValue));
}

void ProgressBar::draw(DrawList2D& list, const UiDrawContext& ctx) const {
    addFilledRect(list, ctx.rect, {}, tinted(backgroundColor, stateTint), nullptr);
    const bool vertical = fillOrigin == FillOrigin::Bottom || fillOrigin == FillOrigin::Top;
    addFilledRect(list, ctx.rect, {vertical ? FillMethod::Vertical : FillMethod::Horizontal, fillOrigin, normalizedValue()},
                  tinted(color, stateTint), nullptr);
}

void ProgressBar::describe(TypeBuilder<ProgressBar>& type) {
    describeWidget(type);
    type.field("minValue", &ProgressBar::minValue)
        .field("maxValue", &ProgressBar::maxValue)
        .field("value", &ProgressBar::value)
        .field("color", &ProgressBar::color)
        .field("backgroundColor", &ProgressBar::backgroundColor)
        .field("fillOrigin", &ProgressBar::fillOrigin)
        .operation("SetValue", &ProgressBar::setValue);
}

}  // namespace engine
