#pragma once
// A mission manager on a small heads-up display, in a world with a store kept in memory.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "game/missions/gp_animation.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/kits/modal_window.h"
#include "engine/platform/input_frame.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/missions/gp_manager.h"
#include "game/missions/register_missions.h"
#include "game/player/player_bindings.h"
#include "game/state/player_pref.h"

namespace missiontest {

class MissionFixture : public ::testing::Test {
public:
    void SetUp() override {
        game::registerMissionTypes();
        game::PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
        hud = &world.createObject("Canvas_Main");
        cash = &text("TxtCash");
        kills = &text("TxtKill");
        time = &text("TxtTime");
        completeCash = &text("CompleteCash");
        overCash = &text("OverCash");
        engine::SceneObject& powerbar = world.createObject("powerbar", hud);
        simple = &world.createObject("bar_simple", &powerbar).addComponent<engine::UiImage>();
        glow = &world.createObject("bar_glow", &powerbar).addComponent<engine::UiImage>();
        completeWindow = &world.createObject("Gamecompleted", hud);
        overWindow = &world.createObject("GameOver", hud);
        pauseWindow = &world.createObject("Pause", hud);
        armorAds = &world.createObject("ArmorAds", hud);
        for (engine::SceneObject* w : {completeWindow, overWindow, pauseWindow}) {
            w->addComponent<engine::ModalWindow>();
            w->setActive(false);
        }
        engine::registerType<VitalsStandIn>("krelplayer");
        engine::registerType<LoadingStandIn>("Loading");
        world.createObject("FPS Player").addComponent<VitalsStandIn>();
    }

    // The player vitals are not part of these tests; the manager only needs to find one.
    struct VitalsStandIn : engine::Component {
        int lateUpdates = 0;
        void LateHealthUpdatefrom_GPM() { ++lateUpdates; }
        static void describe(engine::TypeBuilder<VitalsStandIn>& t) {
            t.operation("LateHealthUpdatefrom_GPM", &VitalsStandIn::LateHealthUpdatefrom_GPM);
        }
    };

    // The scene loader of the same object: which missions it was asked to load.
    struct LoadingStandIn : engine::Component {
        std::vector<int> loaded;
        void LoadFromGame(int mission) { loaded.push_back(mission); }
        static void describe(engine::TypeBuilder<LoadingStandIn>& t) {
            t.operation("LoadFromGame", &LoadingStandIn::LoadFromGame);
        }
    };

    // The mission text animation, told when the extra objectives are done.
    engine::Text& text(const std::string& name) {
        return world.createObject(name, hud).addComponent<engine::Text>();
    }

    using SceneValues = std::function<void(engine::SceneObject&, game::GP_manager&)>;

    // Starts the mission: the manager joins the world with its scene values set (and any more
    // the test gives, with components beside it).
    game::GP_manager& start(int totalEnemy = 10, int prize = 100, int bounty = 10, const SceneValues& more = {}) {
        if (mission) {  // one manager at a time: the last one goes
            world.destroy(mission->object());
            world.removeDead();
        }
        game::PlayerPref::TotalEnemy = totalEnemy;
        auto object = world.createDetached("GP_Manager");
        auto& m = static_cast<game::GP_manager&>(
            object->addComponent(std::make_unique<game::GP_manager>(), engine::typeOf<game::GP_manager>()));
        m.GPMain.TxtCash = cash;
        m.GPMain.TxtKill = kills;
        m.GPMain.TxtTime = time;
        m.GPMain.powerbar = simple->object().parent();
        m.GPMain.Pause = pauseWindow;
        m.GPGameCompleted.Gamecompleted = completeWindow;
        m.GPGameCompleted.TxtCash = completeCash;
        m.GPGameCompleted.GuaranteedPrize = prize;
        m.GPGameCompleted.KillBounty = bounty;
        m.GPGameOver.GameOver = overWindow;
        m.GPGameOver.Cash = overCash;
        m.GPMain.ArmorAds = armorAds;
        if (more) more(*object, m);
        mission = &m;
        std::vector<std::unique_ptr<engine::SceneObject>> one;
        one.push_back(std::move(object));
        world.adopt(std::move(one));
        return m;
    }

    void kill(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++game::PlayerPref::KillEnemy;
            mission->KillEnemy();
        }
    }

    void pressKey(engine::Key key, bool down) { inputFrame.events.push_back(engine::input::KeyEvent{key, down}); }
    // One frame of input, then cleared as the platform clears it.
    void step(double seconds = 1.0 / 60.0) {
        world.step(seconds);
        inputFrame.clear();
    }

    engine::SettingsStore store = engine::SettingsStore::inMemory();
    engine::UseSettingsStore useStore{store};
    engine::LogCapture log;
    engine::World world;
    engine::InputFrame inputFrame;
    engine::InputSystem input{world, inputFrame, game::playerInputBindings()};
    engine::SceneObject* hud = nullptr;
    engine::Text *cash = nullptr, *kills = nullptr, *time = nullptr, *completeCash = nullptr, *overCash = nullptr;
    engine::UiImage *simple = nullptr, *glow = nullptr;
    engine::SceneObject *completeWindow = nullptr, *overWindow = nullptr, *pauseWindow = nullptr, *armorAds = nullptr;
    game::GP_manager* mission = nullptr;
};

}  // namespace missiontest
