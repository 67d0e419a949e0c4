#pragma once
// Stacks the active children of its object top to bottom (each keeps its own height) and
// sizes the object to hold them: the content of a scrolling list.
#include "engine/ui/ui_widget.h"

namespace engine {

class ListLayout : public UiWidget {
public:
    float spacing = 0;
    float padding = 0;  // above the first and below the last, reference pixels
    bool fitHeight = true;

    ListLayout() { raycastTarget = false; }
    void updateWidget(float unscaledDeltaTime) override;

    static void describe(TypeBuilder<ListLayout>& type);
};

}  // namespace engine
