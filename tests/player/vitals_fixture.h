/*
 * Assembles a playable rig for the vitals tests and lets them press its buttons and read its
 * results. SetUp registers the component types, resets the static game state and installs the
 * button feeder and the template factory. A test may then change the settings store or
 * twoHealthTexts before calling spawn(), which builds and wires the objects, adds them to the
 * world together and fills the pointers the tests use. After that, run() steps frames: the feeder
 * passes on the held buttons, the components react, and each template they ask for is noted in
 * created.
 */
#pragma once
// A player rig in a small mission world: the vitals and input components on "FPS Player", a
// camera, the real gameplay manager, physics, and a touch input rig the test presses directly.
// The walker is the real one, without a body; the weapon and other subsystems' components are
// small stand-ins with just the fields read here.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/shape_colliders.h"
#include "engine/platform/input_frame.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/render/screen_effects.h"
#include "engine/store/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/missions/gp_manager.h"
#include "game/missions/register_missions.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/player_bindings.h"
#include "game/player/register_player.h"
#include "game/player/vitals_templates.h"
#include "game/state/player_pref.h"
#include "game/state/sound_table.h"

namespace vitalstest {

using game::PlayerPref;
constexpr double kFrame = 1.0 / 60.0;

// The current weapon's firing fields.
struct WeaponStandIn : engine::Component {
    bool zoomIsBlock = false, onlyBlockMelee = false, hitCancelsBlock = false, canZoom = true, shooting = false;
    // A start time of -10 puts the last shot well before world time zero, so a fresh weapon does
    // not look as if it had just fired.
    float blockDefenseAmt = 0, blockCoverage = 0.5f, shootStartTime = -10, fireRate = 0.1f, meleeSwingDelay = 0;
    // Publishes the fields under names, so code that does not know this type can still read them.
    // The strings have to match the names that code asks for.
    static void describe(engine::TypeBuilder<WeaponStandIn>& t) {
        t.field("zoomIsBlock", &WeaponStandIn::zoomIsBlock)
            .field("onlyBlockMelee", &WeaponStandIn::onlyBlockMelee)
            .field("hitCancelsBlock", &WeaponStandIn::hitCancelsBlock)
            .field("canZoom", &WeaponStandIn::canZoom)
            .field("shooting", &WeaponStandIn::shooting)
            .field("blockDefenseAmt", &WeaponStandIn::blockDefenseAmt)
            .field("blockCoverage", &WeaponStandIn::blockCoverage)
            .field("shootStartTime", &WeaponStandIn::shootStartTime)
            .field("fireRate", &WeaponStandIn::fireRate)
            .field("meleeSwingDelay", &WeaponStandIn::meleeSwingDelay);
    }
};

struct SightsStandIn : engine::Component {
    int zoomMode = 2;  // 0 hold, 1 toggle, 2 both
    bool reloading = false;
    static void describe(engine::TypeBuilder<SightsStandIn>& t) {
        t.field("zoomMode", &SightsStandIn::zoomMode).field("reloading", &SightsStandIn::reloading);
    }
};

// The health text of the heads-up template.
struct HealthTextStandIn : engine::Component {
    // Starts at -1, so a check against a real health value cannot pass on a text nobody has
    // written to.
    float healthGui = -1;
    static void describe(engine::TypeBuilder<HealthTextStandIn>& t) { t.field("healthGui", &HealthTextStandIn::healthGui); }
};

// Something usable in the world that counts what reached it.
struct UsableStandIn : engine::Component {
    // One entry for each call, in order, so a test can check both who picked the item up and how
    // often. The objects are not owned.
    std::vector<engine::SceneObject*> pickedUpBy;
    int activated = 0;
    void PickUpItem(engine::SceneObject* by) { pickedUpBy.push_back(by); }
    void ActivateObject() { ++activated; }
    static void describe(engine::TypeBuilder<UsableStandIn>& t) {
        // Operations are found by these strings, so a renamed method must keep its published name.
        t.operation("PickUpItem", &UsableStandIn::PickUpItem).operation("ActivateObject", &UsableStandIn::ActivateObject);
    }
};

// A character's behaviour and health, for back-stabs and friendly commands.
struct NpcStandIn : engine::Component {
    // The defaults describe a friendly who can be commanded and has not been surprised from
    // behind; a test changes only what its case needs.
    bool playerIsBehind = false, followOnUse = true;
    int factionNum = 1;
    int commanded = 0;
    void CommandNPC() { ++commanded; }
    static void describe(engine::TypeBuilder<NpcStandIn>& t) {
        t.field("playerIsBehind", &NpcStandIn::playerIsBehind)
            .field("followOnUse", &NpcStandIn::followOnUse)
            .field("factionNum", &NpcStandIn::factionNum)
            .operation("CommandNPC", &NpcStandIn::CommandNPC);
    }
};
struct CharacterHealthStandIn : engine::Component {
    float hitPoints = 100;
    static void describe(engine::TypeBuilder<CharacterHealthStandIn>& t) {
        t.field("hitPoints", &CharacterHealthStandIn::hitPoints);
    }
};
struct RegistryStandIn : engine::Component {
    std::vector<engine::Vec3> movedTo;
    // Keeps each point in call order, so an order given twice shows as two entries.
    void MoveFolowingNpcs(engine::Vec3 point) { movedTo.push_back(point); }
    static void describe(engine::TypeBuilder<RegistryStandIn>& t) {
        t.operation("MoveFolowingNpcs", &RegistryStandIn::MoveFolowingNpcs);
    }
};

// The in-game menu's switch, on the camera rig.
struct MenuStandIn : engine::Component {
    bool useMainMenu = true;
    static void describe(engine::TypeBuilder<MenuStandIn>& t) { t.field("useMainMenu", &MenuStandIn::useMainMenu); }
};

// Presses the rig's buttons and sets its axes after the input system has read the frame's events.
class RigFeeder final : public engine::WorldSystem {
public:
    explicit RigFeeder(engine::InputSystem& input) : input_(input) {}
    // Tests edit this set and never press or release themselves; a name stays down for as long as
    // it is in here.
    std::set<std::string> held;
    // Written to the rig again in each frame. Taking a name out stops the writing but does not set
    // the axis back to zero.
    std::map<std::string, float> axes;
    std::map<std::string, float> deltas;  // this frame only

    // Compares the wanted buttons with those sent last frame, so the rig gets changes only: a name
    // held for three frames gives one press, and one release in the frame after it is removed.
    void beginFrame(engine::World&) override {
        engine::InputRig& rig = input_.rig();
        for (const std::string& name : held)
            if (!pressed_.count(name)) rig.press(rig.buttonId(name));
        for (const std::string& name : pressed_)
            if (!held.count(name)) rig.release(rig.buttonId(name));
        // Remembers what has been sent. Without this the same press would be repeated each frame
        // and the release would never come.
        pressed_ = held;
        for (const auto& [name, value] : axes) rig.setAxis(rig.axisId(name), engine::InputSource::Script, value);
        for (const auto& [name, value] : deltas) rig.addAxisDelta(rig.axisId(name), value);
        // A delta is movement within one frame, so leaving it in the map would keep the camera
        // turning.
        deltas.clear();
        // Runs the rig's update after the changes above, with no time passing, so that they count
        // in this same frame.
        rig.update(0.0f);
    }

private:
    engine::InputSystem& input_;
    std::set<std::string> pressed_;
};

class VitalsFixture : public ::testing::Test {
protected:
    // Registration comes first, because the objects and templates made later use these component
    // types.
    void SetUp() override {
        engine::registerAudioTypes();
        engine::registerAnimationTypes();
        engine::addSoundRecipes(game::sounds::table());
        engine::registerRenderTypes();
        engine::registerPhysicsTypes();
        engine::registerUiTypes();
        game::registerMissionTypes();
        game::registerPlayerTypes();
        engine::registerType<WeaponStandIn>("WeaponBehavior");
        engine::registerType<SightsStandIn>("Ironsights");
        engine::registerType<HealthTextStandIn>("HealthText");
        engine::registerType<UsableStandIn>("UsableStandIn");
        engine::registerType<MenuStandIn>("MainMenu");
        engine::registerType<NpcStandIn>("AI");
        engine::registerType<CharacterHealthStandIn>("CharacterDamage");
        engine::registerType<RegistryStandIn>("EnemyRegistry");
        // These values are static and outlive the fixture, so armour, kills or a game over from
        // one test would otherwise reach the next.
        PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
        world.addSystem(feeder);
        // The world is given the address of a member, so the templates come from this fixture and
        // nowhere else.
        world.setTemplateFactory(&templates);
    }

    // Makes the player's templates in code, noting which were asked for.
    struct FakeTemplates : engine::TemplateFactory {
        explicit FakeTemplates(VitalsFixture& f) : fixture(f) {}
        engine::SceneObject* instantiate(engine::World& w, std::string_view name, engine::SceneObject* parent,
                                         bool /*active*/) override {
            return fixture.makeTemplate(w, name, parent);
        }
        VitalsFixture& fixture;
    };
    engine::SceneObject* makeTemplate(engine::World& w, std::string_view name, engine::SceneObject* parent) {
        // Noted before the name is looked at, so a template with no special contents is counted
        // too and simply becomes an empty object.
        created.emplace_back(name);
        engine::SceneObject& made = w.createObject(std::string(name), parent);
        if (name == "hud/health") {
            // Assigns a new list instead of adding to it, so healthTexts describes the latest
            // health template only.
            healthTexts = {&made.addComponent<HealthTextStandIn>()};
            healthText = &made.addComponent<engine::Text>();
            // A colour of its own, different from the warning colours, so tests can see whether
            // the player changed it or left it.
            healthText->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
            if (twoHealthTexts) healthTexts.push_back(&w.createObject("second", &made).addComponent<HealthTextStandIn>());
        }
        if (name == "hud/crosshair" || name == "hud/hitmarker") made.addComponent<engine::UiImage>();
        return &made;
    }


    // The player rig joins the world (with the manager, when asked) as a scene would create it.
    game::krelplayer& spawn(bool withManager = true) {
        // Everything is built detached and collected here first, so that no component starts while
        // part of the rig is still missing.
        std::vector<std::unique_ptr<engine::SceneObject>> objects;
        auto canvas = world.createDetached("Canvas_Main");
        auto player = world.createDetached("FPS Player");
        // Two sources on one object: the first plays the player's own sounds, which the tests read
        // through effects->clip.
        effects = &player->addComponent<engine::AudioSource>();
        marker = &player->addComponent<engine::AudioSource>();
        // Keeps both sources silent at the start, so a clip seen later comes from the code under
        // test.
        effects->playOnAwake = marker->playOnAwake = false;
        input = &player->addComponent<game::InputControl>();
        input->IsFlyCamActive = false;
        vitals = &player->addComponent<game::krelplayer>();
        walker = &player->addComponent<game::krelRigidBodyWalker>();
        walker->sprintStopTime = -10;  // no sprint has just ended
        sights = &player->addComponent<SightsStandIn>();
        auto gun = world.createDetached("Gun");
        weapon = &gun->addComponent<WeaponStandIn>();
        vitals->WeaponBehaviorComponent = weapon;
        // Only names are given here. The player asks the factory for them, and makeTemplate
        // recognises the health, crosshair and hit marker ones.
        vitals->healthGuiObj.name = "hud/health";
        vitals->CrosshairGuiObj.name = "hud/crosshair";
        vitals->hitmarkerGuiObj.name = "hud/hitmarker";
        vitals->painFadeObj.name = "hud/pain";
        vitals->DeathScreen.name = "hud/death";
        vitals->levelLoadFadeObj.name = "hud/fade";
        vitals->painLittle = engine::findSound("player_pain_1");
        vitals->painBig = engine::findSound("player_pain_2");
        vitals->die = engine::findSound("player_death");
        auto rig = world.createDetached("FPS Camera");
        menu = &rig->addComponent<MenuStandIn>();
        menu->setEnabled(false);
        auto cam = world.createDetached("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
        curves = &cam->addComponent<engine::ColorCorrectionCurves>();
        // Off at the start, so that finding it on after a death shows that the manager did it.
        curves->setEnabled(false);
        cam->setParent(rig.get());
        // Taken before cam is moved into objects, since a moved unique_ptr is null. The object
        // itself stays where it is, so the raw pointer remains good.
        camera = cam.get();
        objects.push_back(std::move(canvas));
        objects.push_back(std::move(player));
        objects.push_back(std::move(gun));
        objects.push_back(std::move(rig));
        objects.push_back(std::move(cam));
        // Without the manager, manager and overWindow stay null, and a test's own health value is
        // not replaced by the difficulty's.
        if (withManager) {
            auto gp = world.createDetached("GP_Manager");
            manager = &gp->addComponent<game::GP_manager>();
            auto window = world.createDetached("GameOverWindow");
            auto deathRoot = world.createDetached("DeathCamRoot");
            auto deathPivot = world.createDetached("DeathCamPivot");
            auto dropcam = world.createDetached("Dropcam");
            // The drop camera sits two levels below a root, and it starts inactive like the
            // window, so the tests can see them being switched on.
            deathPivot->setParent(deathRoot.get());
            dropcam->setParent(deathPivot.get());
            window->setActive(false);
            dropcam->setActive(false);
            manager->GPGameOver.GameOver = window.get();
            manager->GPGameOver.Dropcam = dropcam.get();
            overWindow = window.get();
            objects.push_back(std::move(gp));
            objects.push_back(std::move(window));
            objects.push_back(std::move(deathRoot));
            objects.push_back(std::move(deathPivot));
            objects.push_back(std::move(dropcam));
        }
        // Hands over ownership of all objects in one call; from here on the fixture keeps plain
        // pointers only.
        world.adopt(std::move(objects));
        return *vitals;
    }

    std::size_t createdCount(std::string_view name) const {
        std::size_t n = 0;
        // Adds one for each exact match, so two requests for "hud/fade" count as 2 and a longer
        // name does not count.
        for (const std::string& c : created) n += c == name;
        return n;
    }
    void run(double seconds) { world.run(seconds, kFrame); }

    // A box in front of the camera (at the origin, looking along +Z).
    engine::SceneObject& boxAhead(std::string name, float distance, int layer = 0) {
        engine::SceneObject& box = world.createObject(std::move(name));
        box.setLayer(layer);
        // The distance goes to the object's position, not to the near face of its collider.
        box.transform().setPosition({0, 0, distance});
        box.addComponent<engine::BoxCollider>();
        return box;
    }

    // Kept in memory, so tests neither read nor change saved settings. It stands before useStore
    // and the world, as members are built from top to bottom.
    engine::SettingsStore store = engine::SettingsStore::inMemory();
    engine::UseSettingsStore useStore{store};
    engine::LogCapture log;
    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::InputFrame frame;
    // Takes the world and the frame by reference, so both have to be declared above it, as it has
    // to be above the feeder.
    engine::InputSystem inputSystem{world, frame, game::playerInputBindings()};
    RigFeeder feeder{inputSystem};

    std::vector<std::string> created;
    FakeTemplates templates{*this};
    bool twoHealthTexts = true;
    std::vector<HealthTextStandIn*> healthTexts;
    engine::Text* healthText = nullptr;
    engine::AudioSource *effects = nullptr, *marker = nullptr;
    // This pointer and those below are null until spawn() has run.
    game::InputControl* input = nullptr;
    game::krelplayer* vitals = nullptr;
    game::krelRigidBodyWalker* walker = nullptr;
    SightsStandIn* sights = nullptr;
    WeaponStandIn* weapon = nullptr;
    engine::SceneObject* camera = nullptr;
    MenuStandIn* menu = nullptr;
    engine::ColorCorrectionCurves* curves = nullptr;
    game::GP_manager* manager = nullptr;
    engine::SceneObject* overWindow = nullptr;
};

}  // namespace vitalstest
