#pragma once
// A modal window: while open it dims the whole canvas behind it and takes every press that
// misses the window, so nothing below reacts. It opens with a pop ("window in") and closes at
// once. Windows are also opened and closed by object name, from code or from a WindowManager
// bound to buttons.
#include <string>
#include <string_view>

#include "engine/ui/ui_widget.h"

namespace engine {

class World;

class ModalWindow : public UiWidget {
public:
    Color dimColor{0, 0, 0, 0.6f};
    float popDuration = 0.2f;  // real seconds; 0 opens at full size

    void windowIn();
    void windowOut();
    bool isOpen() const;

    int drawLayer() const override { return -1; }  // the dimming goes under the window's own picture
    bool hits(Vec2 point) const override;
    void draw(DrawList2D& list, const UiDrawContext& ctx) const override;
    void updateWidget(float unscaledDeltaTime) override;

    static void describe(TypeBuilder<ModalWindow>& type);

private:
    float popT_ = 1;
};

// By the name of the window's object (found even while hidden). False, with a warning, when
// there is no such window.
bool openWindow(World& world, std::string_view name);
bool closeWindow(World& world, std::string_view name);

class WindowManager : public Component {
public:
    void open(std::string name) { openWindow(world(), name); }
    void close(std::string name) { closeWindow(world(), name); }
    void closeAll();

    static void describe(TypeBuilder<WindowManager>& type);
};

}  // namespace engine
