#include <cmath>

#include "engine/audio/audio_clip_field.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/weapons/gun_sway.h"
#include "tests/weapons/weapon_draw.h"

namespace weapontest {
namespace {

class Aiming : public DrawnWeaponScene {
protected:
    float mainFov() { return engine::Camera::main(world())->fieldOfView; }
    float weaponFov() {
        const engine::SceneObject* cam = sights->weaponCameraObj.get();
        return cam ? cam->getComponent<engine::Camera>()->fieldOfView : -1.0f;
    }

    // Draws a weapon of the arsenal through the holder's own switch, and waits out its ready time.
    void switchTo(const std::string& name) {
        inventory->GiveAllWeaponsAndAmmo();
        for (int i = 0; i < static_cast<int>(inventory->weaponOrder.size()); ++i)
            if (inventory->weaponOrder[static_cast<std::size_t>(i)]->name() == name)
                inventory->startSelectWeapon(i, false, false);
        run(2.0);
        ASSERT_EQ(drawnName(), name);
        ASSERT_EQ(sights->gun.get(), &drawn()->object());
    }

    // A quick tap toggles the sights (the zoom button's "both" mode).
    void tapZoom() { tap("Zoom"); }

    engine::Vec3 gunLocal() { return sights->gun->transform().localPosition(); }
};

TEST_F(Aiming, SprintWidensTheViewAndStoppingNarrowsItBack) {
    loadAndSettle(1);
    EXPECT_NEAR(mainFov(), sights->defaultFov, 0.05f);
    hold("Forward");
    step();
    press("Sprint");
    run(1.5);
    ASSERT_TRUE(walker->sprintActive);
    EXPECT_NEAR(mainFov(), 85, 0.05f);
    EXPECT_NEAR(weaponFov(), 85 - sights->weaponCamFovDiff, 0.05f);
    release("Forward");
    run(1.5);
    EXPECT_FALSE(walker->sprintActive);
    EXPECT_NEAR(mainFov(), 75, 0.05f);
    EXPECT_NEAR(weaponFov(), 75 - sights->weaponCamFovDiff, 0.05f);
}

// The sniper's sights take the heads-up zoom value; any other gun its own zoomFOV.
TEST_F(Aiming, ZoomFieldOfViewPerWeapon) {
    for (const std::string name : {"M9", "Sniper"}) {
        SCOPED_TRACE(name);
        loadAndSettle(1);
        ASSERT_NO_FATAL_FAILURE(switchTo(name));
        game::PlayerPref::Fov = 20;
        hold("Zoom");
        run(1.5);
        ASSERT_TRUE(player->zoomed);
        const float expected = name == "Sniper" ? static_cast<float>(game::PlayerPref::Fov) : drawn()->zoomFOV;
        EXPECT_NEAR(mainFov(), expected, 0.05f);
        EXPECT_NEAR(weaponFov(), expected - sights->weaponCamFovDiff, 0.05f);
        release("Zoom");
        run(1.5);
        EXPECT_NEAR(mainFov(), 75, 0.05f);
    }
}

// Counts the sounds started on the player's effects source while the sights go up and down.
TEST_F(Aiming, SightsSoundOncePerZoomInAndOutForGunsOnly) {
    for (const auto& [name, sounds] : {std::pair{std::string("M9"), 2}, std::pair{std::string("Knife"), 0}}) {
        SCOPED_TRACE(name);
        loadAndSettle(1);
        // The rig names no sights sounds yet; the built-in ones make them audible here.
        if (!sights->sightsUpSnd) sights->sightsUpSnd = engine::findSound("ui_click");
        if (!sights->sightsDownSnd) sights->sightsDownSnd = engine::findSound("typing_tick");
        ASSERT_NO_FATAL_FAILURE(switchTo(name));
        engine::AudioSource* source = player->otherfx.get();
        ASSERT_NE(source, nullptr);
        int started = 0;
        bool wasPlaying = source->isPlaying();
        auto watch = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
                step();
                const bool playing = source->isPlaying();
                started += playing && !wasPlaying;
                wasPlaying = playing;
            }
        };
        hold("Zoom");
        watch(2.0);
        release("Zoom");
        watch(2.0);
        EXPECT_EQ(started, sounds);
    }
}

// Held through a reload, the sights stay down: the weapon keeps to the hip and the view to 75.
TEST_F(Aiming, ReloadRefusesTheSights) {
    loadAndSettle(1);
    ASSERT_NO_FATAL_FAILURE(switchTo("M9"));
    const game::WeaponBehavior& m9 = *drawn();
    tap("Fire");
    run(0.3);
    tap("Reload");
    ASSERT_TRUE(sights->reloading);
    holdButton("Zoom");
    run(0.6);
    ASSERT_TRUE(sights->reloading);
    EXPECT_NEAR(mainFov(), 75, 0.05f);
    // The sway may carry it up to its swing limit aside while the reload turns the view.
    EXPECT_NEAR(gunLocal().x, m9.weaponUnzoomXPosition, 0.045f);
    EXPECT_NEAR(gunLocal().y, m9.weaponUnzoomYPosition, 0.02f);
    EXPECT_GT(std::fabs(gunLocal().y - m9.weaponZoomYPosition), 0.04f);
    releaseButton("Zoom");
}

// A pause gives the sway no time to measure a turn in: nothing may come out of it but numbers.
TEST_F(Aiming, SwayStaysFiniteThroughAPause) {
    loadAndSettle(1);
    const game::GunSway* sway = world().findComponent<game::GunSway>(true);
    ASSERT_NE(sway, nullptr);
    world().clock().setTimeScale(0);
    run(0.5);
    world().clock().setTimeScale(1);
    run(0.5);
    for (const float v : {sway->localSide, sway->localRaise, sights->side, sights->raise, sights->newPos.x,
                          sights->newPos.y, sights->nextPos.x, sights->bobPos.x})
        EXPECT_TRUE(std::isfinite(v)) << v;
    const engine::Quat q = sway->object().transform().localRotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
}

// Turning right, the weapon trails to the left of where it sits, and settles back when the turn ends.
TEST_F(Aiming, TurningSwingsTheWeaponBehindTheView) {
    loadAndSettle(1);
    rig().setAxis(rig().axisId("Joystick Look X"), engine::InputSource::Pad, 1.0f);
    run(0.3);
    EXPECT_LT(sights->side, 0.0f);
    EXPECT_LT(sights->nextPos.x, drawn()->weaponUnzoomXPosition);
    rig().setAxis(rig().axisId("Joystick Look X"), engine::InputSource::Pad, 0.0f);
    run(1.5);
    EXPECT_NEAR(sights->side, 0.0f, 1e-4f);
}

// The shade test looks back along the sun's light, once every updateInterval.
TEST_F(Aiming, ShadingFollowsTheSunsDirectionAtItsInterval) {
    loadAndSettle(1);
    ASSERT_NO_FATAL_FAILURE(switchTo("M9"));
    game::WeaponBehavior& m9 = *drawn();
    m9.shadeWeapon = true;
    engine::Light* sun = engine::Light::firstActiveDirectional(world());
    ASSERT_NE(sun, nullptr);
    // A sun has no place: move its object under the ground, where a line to it would be blocked.
    sun->object().transform().setPosition({0, -500, 0});
    run(1.0);
    ASSERT_FALSE(m9.shaded);

    // A roof toward the sun, 5 m off along the reverse of its light.
    const engine::Vec3 eye = engine::Camera::main(world())->object().transform().position();
    engine::SceneObject& roof = world().createObject("Roof");
    roof.transform().setPosition(eye - sun->object().transform().forward() * 5.0f);
    roof.addComponent<engine::BoxCollider>().size = {6, 0.5f, 6};
    engine::PhysicsWorld::of(world())->syncTransforms();

    // The next test, within one interval, finds the roof.
    const int intervalFrames = static_cast<int>(std::lround(m9.updateInterval / frame));
    int framesToShade = 0;
    while (!m9.shaded && framesToShade <= intervalFrames) {
        step();
        ++framesToShade;
    }
    ASSERT_TRUE(m9.shaded);
    EXPECT_LE(framesToShade, intervalFrames + 1);

    // Taken away just after a test, the roof still shades until the next one, a whole interval on.
    world().destroy(roof);
    int framesToLight = 0;
    while (m9.shaded && framesToLight <= 2 * intervalFrames) {
        step();
        ++framesToLight;
    }
    EXPECT_FALSE(m9.shaded);
    EXPECT_GE(framesToLight, intervalFrames - 1);
    EXPECT_LE(framesToLight, intervalFrames + 1);
}

// Shade darkens the model by the holder's shade colour; in the light, or with shading off, the
// model keeps the colours it was made with.
TEST_F(Aiming, ShadeTintsTheModelsOwnColours) {
    loadAndSettle(1);
    // A weapon not yet drawn has run no frame: its colours are still the model's own.
    game::WeaponBehavior& mp5 = weapon("MP5");
    std::vector<engine::MeshRenderer*> parts = mp5.weaponMesh->getComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(parts.empty());
    std::vector<engine::Color> made;
    for (const engine::MeshRenderer* part : parts) made.push_back(part->material.color);
    ASSERT_NO_FATAL_FAILURE(switchTo("MP5"));
    auto expectColours = [&](engine::Color tint, const char* when) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const engine::Color c = parts[i]->material.color;
            EXPECT_NEAR(c.r, made[i].r * tint.r, 0.01f) << when << " " << parts[i]->object().name();
            EXPECT_NEAR(c.g, made[i].g * tint.g, 0.01f) << when << " " << parts[i]->object().name();
            EXPECT_NEAR(c.b, made[i].b * tint.b, 0.01f) << when << " " << parts[i]->object().name();
        }
    };
    run(1.5);
    expectColours(engine::Color::white, "shading off");

    mp5.shadeWeapon = true;
    const engine::Light* sun = engine::Light::firstActiveDirectional(world());
    ASSERT_NE(sun, nullptr);
    const engine::Vec3 eye = engine::Camera::main(world())->object().transform().position();
    engine::SceneObject& roof = world().createObject("Roof");
    roof.transform().setPosition(eye - sun->object().transform().forward() * 5.0f);
    roof.addComponent<engine::BoxCollider>().size = {6, 0.5f, 6};
    run(1.5);
    ASSERT_TRUE(mp5.shaded);
    expectColours(inventory->shadeColor, "in shade");
    world().destroy(roof);
    run(1.5);
    expectColours(engine::Color::white, "back in the light");
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// Through the sights a push of the mouse turns the view by the weapon's zoom sensitivity's share
// of what it turns at the hip.
TEST_F(Aiming, TheSightsSlowTheTurnByTheWeaponsZoomSensitivity) {
    loadAndSettle(1);
    const game::WeaponBehavior& m9 = weapon("M9");
    ASSERT_LT(m9.zoomSensitivity, 1.0f);
    const auto turnFor = [&](float push) {
        engine::ScriptEvent move;
        move.action = engine::ScriptAction::Axis;
        move.name = "Mouse X";
        move.value = push;
        const float before = look->rotationX;
        runtime.inputSystem().script().start(engine::InputScript{"turn", {move}});
        run(0.5);
        return look->rotationX - before;
    };
    const float atTheHip = turnFor(10);
    hold("Zoom");
    run(1.0);
    ASSERT_TRUE(player->zoomed);
    const float throughTheSights = turnFor(10);
    EXPECT_NEAR(throughTheSights, atTheHip * m9.zoomSensitivity, std::abs(atTheHip) * 0.02f);
    release("Zoom");
    run(1.0);
    EXPECT_NEAR(turnFor(10), atTheHip, std::abs(atTheHip) * 0.02f) << "back at the hip, the full turn";
}

// Scripts aim by name: the view turns onto the object, up or down and to either side of the start.
TEST_F(Aiming, LookAtTurnsTheViewOntoANamedObject) {
    loadAndSettle();
    engine::SceneObject* look = world().find("FPS Camera");
    const engine::SceneObject* camera = world().find("Main Camera");
    ASSERT_TRUE(look && camera);
    for (const char* name : {"Target 25m", "Wall3", "Ramp", "Step8", "TunnelRoof"}) {
        SCOPED_TRACE(name);
        look->sendMessage("LookAt", std::string(name));
        run(0.6);
        const engine::Vec3 to =
            (world().find(name)->transform().position() - camera->transform().position()).normalized();
        EXPECT_GT(engine::dot(camera->transform().forward(), to), 0.999f);
    }
}

}  // namespace
}  // namespace weapontest
