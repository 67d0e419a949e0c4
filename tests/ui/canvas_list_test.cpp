// The interface service keeps its list of canvases between changes: a canvas that comes on later,
// goes off, comes back or is destroyed is seen in the very next frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

TEST(CanvasList, TheServiceSeesCanvasesComeAndGo) {
    World world;
    UiSystem ui;
    world.addSystem(ui);
    world.addService(ui);
    SceneObject& hud = world.createObject("HUD");
    Canvas& hudCanvas = hud.addComponent<Canvas>();
    world.step(1.0 / 60.0);
    EXPECT_EQ(ui.canvases(), std::vector<Canvas*>{&hudCanvas});

    SceneObject& menu = world.createObject("Menu");
    Canvas& menuCanvas = menu.addComponent<Canvas>();
    world.step(1.0 / 60.0);
    EXPECT_EQ(ui.canvases(), (std::vector<Canvas*>{&hudCanvas, &menuCanvas})) << "made after the first frame";

    hud.setActive(false);
    world.step(1.0 / 60.0);
    EXPECT_EQ(ui.canvases(), std::vector<Canvas*>{&menuCanvas}) << "switched off";

    hud.setActive(true);
    menuCanvas.setEnabled(false);
    world.step(1.0 / 60.0);
    EXPECT_EQ(ui.canvases(), std::vector<Canvas*>{&hudCanvas}) << "back on, and the other disabled";

    world.destroy(hud);
    world.step(1.0 / 60.0);
    EXPECT_TRUE(ui.canvases().empty()) << "destroyed";
    world.removeService(ui);
    world.removeSystem(ui);
}

}  // namespace
}  // namespace engine
