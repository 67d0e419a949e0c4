#pragma once
// A bar that shows a value between min and max as a filled part over a background.
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class ProgressBar : public UiWidget {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    Color color{0.2f, 0.8f, 0.3f, 1};
    Color backgroundColor{0, 0, 0, 0.5f};
    FillOrigin fillOrigin = FillOrigin::Left;  // the edge it fills from

    void setValue(float v) { value = v; }
    // 0 to 1, clamped.
    float normalizedValue() const;

    void draw(DrawList2D& list, const UiDrawContext& ctx) const override;

    static void describe(TypeBuilder<ProgressBar>& type);
};

}  // namespace engine
