// The game's own scenes: the start scene hands over to the menu, the missions hold their named objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "game/menus/kloading.h"
#include "game/menus/scene_list.h"
#include "tests/content/content_dir.h"

namespace contenttest {
namespace {

class ShippedScenes : public testing::Test {
protected:
    void SetUp() override {
        // Types are registered before any scene is loaded, since scene files name them. If
        // preparing the content fails, the fatal assertion keeps the test body from running.
        registerAllTypes();
        // The clips and built-in sounds the scenes name, as the game loads them.
        ASSERT_TRUE(prepareContent(library).empty());
    }
    engine::World world;
    engine::ContentLibrary library{shippedContent()};
    engine::SceneManager scenes{world, library, game::sceneBuildList()};
};

TEST_F(ShippedScenes, StartSceneLoadsTheMenuWithinASecond) {
    engine::LogCapture log;
    ASSERT_TRUE(scenes.loadNow(0).empty());
    ASSERT_NE(world.find("Loader"), nullptr);
    EXPECT_NE(world.findComponent<game::kloading>(), nullptr);
    // Sixty steps of 1/60 second make up the one second of game time allowed for the handover.
    for (int frame = 0; frame < 60; ++frame) world.step(1.0 / 60.0);
    EXPECT_EQ(scenes.activeSceneName(), "ZombieMenu");
    EXPECT_NE(world.find("ZombieMenu"), nullptr);
    // The menu must replace the start scene, not merely be added to it.
    EXPECT_EQ(world.find("Loader"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

TEST_F(ShippedScenes, MissionScenesHoldTheObjectsTheGameLooksFor) {
    // These are positions in the game's build list, so reordering that list changes which scenes
    // are tested. Both load into the same world, the second replacing the first.
    for (const int index : {2, 3}) {
        SCOPED_TRACE(scenes.buildList()[index].name);
        ASSERT_TRUE(scenes.loadNow(index).empty());
        for (const char* name : {"GP_Manager", "FPS Player", "FPS Camera", "Main Camera", "Weapon Camera", "Canvas_Main",
                                 "NPC Manager"})
            EXPECT_NE(world.find(name), nullptr) << name;
        EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.02f);
    }
}

TEST_F(ShippedScenes, CrateTemplateBuildsItsTree) {
    // No scene is loaded here; the template goes straight into an empty world.
    const engine::SceneObject* crate = engine::instantiateTemplate(world, library, "props/crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name(), "Crate");
    EXPECT_NE(crate->findChild("Lid"), nullptr);
}

}  // namespace
}  // namespace contenttest
