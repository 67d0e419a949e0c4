#pragma once
// A drop-down list: a click opens the options over everything else on the canvas, a click
// on one chooses it, a click elsewhere closes the list. onValueChanged receives the index and
// runs only when it changes, from the list or from code.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;  // shows the chosen option
    UiEvent onValueChanged;
    float rowHeight = 40;   // reference pixels
    float rowFontSize = 22;
    Color listColor{0.15f, 0.15f, 0.15f, 0.95f};
    Color chosenRowColor{0.3f, 0.3f, 0.3f, 1};
    Color rowTextColor = Color::white;

    void setValue(int index);
    void setValueWithoutNotify(int index);
    bool isOpen() const { return open_; }
    void show() { open_ = !options.empty(); }
    void hide() { open_ = false; }
    // Where row i of the open list sits, in screen pixels.
    Rect rowRect(int index) const;

    void pointerClick(const PointerEvent&) override;
    void updateWidget(float unscaledDeltaTime) override;
    bool hasPopup() const override { return open_; }
    void drawPopup(DrawList2D& list) const override;
    bool popupPress(Vec2 position) override;
    void closePopup() override { hide(); }

    static void describe(TypeBuilder<Dropdown>& type);

protected:
    void onDisable() override;

private:
    int constrained(int index) const;
    void showCaption();
    bool open_ = false;
};

}  // namespace engine
