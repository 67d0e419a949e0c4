#pragma once
// Shows one panel of a list at a time, by index: that panel in, every other one out. Panels
// with an AnimatedPanel slide; others are shown and hidden at once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class PanelManager : public Component {
public:
    std::vector<Ref<SceneObject>> panels;
    int startPanel = -1;  // opened at start; -1 leaves the panels as they are

    void openPanel(int index);
    void closeAll();
    // The panel opened last; -1 for none.
    int currentIndex() const { return current_; }

    void onStart() override;

    static void describe(TypeBuilder<PanelManager>& type);

private:
    int current_ = -1;
};

}  // namespace engine
