// The aids the manager offers the player: the armour countdown, the sniper zoom, the crosshair,
// the grenade stock and the ammunition counter.
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/state/saved_keys.h"
#include "mission_fixture.h"

using game::PlayerPref;
namespace keys = game::keys;

namespace missiontest {
namespace {

// One simulated frame at sixty a second; run() turns seconds into a whole number of these.
constexpr double frame = 1.0 / 60.0;

class PlayerAids : public MissionFixture {
protected:
    // Every object made here hangs under the heads-up display. The active flag is set explicitly,
    // so a test knows the state it starts from.
    engine::SceneObject& object(const std::string& name, bool active = true) {
        engine::SceneObject& o = world.createObject(name, hud);
        o.setActive(active);
        return o;
    }
    engine::SceneObject& imageObject(const std::string& name) {
        engine::SceneObject& o = object(name);
        o.addComponent<engine::UiImage>();
        return o;
    }
    void run(double seconds) {
        // The added 0.5 rounds to the nearest frame, because a quotient landing just under a whole
        // number would otherwise lose a step. 0.2 s gives 12 frames and 7.4 s gives 444.
        for (int i = 0, n = static_cast<int>(seconds / frame + 0.5); i < n; ++i) step();
    }
};

TEST_F(PlayerAids, TheArmourCountdownDrainsOverFifteenSecondsWhateverTheUpgradeThenOffersArmourAgain) {
    store.setInt(keys::UpgradeArmor, 1);
    // With no armour in stock, the offer must come back when the worn one runs out, which the last
    // expectation checks.
    store.setInt(keys::TotalArmor, 0);
    engine::UiImage& bar = *imageObject("ImgArmor").getComponent<engine::UiImage>();
    engine::SceneObject& glow = object("GlowArmor");
    start(10, 100, 10, [&](engine::SceneObject&, game::GP_manager& m) {
        m.GPMain.ImgArmor = &bar;
        m.GPMain.GlowArmor = &glow;
    });
    // Hidden first, so that finding it active at the end can only come from the countdown running
    // out.
    armorAds->setActive(false);
    PlayerPref::IsPickArmor = PlayerPref::IsStartArmor = true;  // worn, and the first hit has come
    mission->StartArmor();
    EXPECT_EQ(store.getInt(keys::UpgradeArmor), 3);

    run(7.5);
    // 7.5 of fifteen seconds leaves half the bar. The tolerance of 0.02 is worth 0.3 s, or 18
    // frames.
    EXPECT_NEAR(bar.fillAmount, 0.5f, 0.02f);
    // Game time: a pause holds the armour where it is.
    world.clock().setTimeScale(0.0f);
    // Counted in real time, these ten seconds would bring the total to 17.5 and end the armour, so
    // still wearing it proves that the pause holds.
    run(10.0);
    EXPECT_TRUE(PlayerPref::IsPickArmor);
    world.clock().setTimeScale(1.0f);
    // This brings the game time to 14.9 s, just short of the end, with a sliver of about 0.007
    // left on the bar. The 0.2 s that follow carry it past fifteen.
    run(7.4);
    EXPECT_TRUE(PlayerPref::IsPickArmor);
    EXPECT_GT(bar.fillAmount, 0.0f);
    run(0.2);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f);
    EXPECT_FALSE(PlayerPref::IsPickArmor);
    EXPECT_FALSE(PlayerPref::IsStartArmor);
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_TRUE(armorAds->activeSelf()) << "none owned: the offer is back";
}

class SniperZoom : public PlayerAids {
protected:
    void SetUp() override {
        PlayerAids::SetUp();
        // The order matters: start() below hands these to GPZoom by index, from controls[0] to
        // controls[4].
        for (const char* name : {"MainMenu", "Jump", "garnade", "Gun", "MoveInput"}) controls.push_back(&object(name));
        scope = &object("Zoomimage", false);
        crossHair = &imageObject("crossHair1");
        crossCentre = &imageObject("crossCentre");
        slider = &object("ZoomSlider").addComponent<engine::Slider>();
        slider->maxValue = 100;
        slider->value = 15;
        weaponCamera = &world.createObject("Weapon Camera").addComponent<engine::Camera>();
        weaponCamera->fieldOfView = 40;
        gun = &world.createObject("Sniper");
        gun->setLayer(8);
        // An inactive child on the same layer as the gun, there to show that the layer change
        // reaches parts that are switched off.
        sightOff = &world.createObject("Scope", gun);
        sightOff->setLayer(8);
        sightOff->setActive(false);
        // PlayerPref is static and outlives a test, so the gun has to be pointed at this test's
        // own object each time.
        PlayerPref::CurrentGun = gun;
        start(10, 100, 10, [this](engine::SceneObject&, game::GP_manager& m) {
            m.GPZoom = {scope, controls[0], controls[1], controls[2], controls[3], controls[4], slider, weaponCamera};
            m.GPMain.crossHair1 = crossHair;
            m.GPMain.crossCentre = crossCentre;
        });
    }
    bool controlsShown() const {
        for (const engine::SceneObject* c : controls)
            if (!c->activeSelf()) return false;
        return true;
    }
    // Asks about the image component, not its object. The two are switched separately, and a
    // crosshair can have one on and the other off.
    bool imageEnabled(const engine::SceneObject* o) const { return o->getComponent<engine::UiImage>()->enabled(); }

    std::vector<engine::SceneObject*> controls;
    engine::SceneObject *scope = nullptr, *crossHair = nullptr, *crossCentre = nullptr, *gun = nullptr,
                        *sightOff = nullptr;
    engine::Slider* slider = nullptr;
    engine::Camera* weaponCamera = nullptr;
};

TEST_F(SniperZoom, InHidesTheControlsAndAQuarterSecondLaterTheGunBehindTheScope) {
    // Made active here so that finding it inactive after the call is the work of Zoom_in1.
    crossHair->setActive(true);
    mission->Zoom_in1();
    EXPECT_TRUE(PlayerPref::IsZoom);
    // Expected with the weapon camera at 40 and the slider at 15, the values given in SetUp.
    EXPECT_EQ(PlayerPref::Fov, 25);
    for (const engine::SceneObject* c : controls) EXPECT_FALSE(c->activeSelf()) << c->name();
    EXPECT_FALSE(crossHair->activeSelf());
    EXPECT_FALSE(imageEnabled(crossHair));
    EXPECT_FALSE(imageEnabled(crossCentre));

    // Twelve frames fall short of the quarter second and the six after them pass it, so the switch
    // is caught between 0.2 s and 0.3 s.
    run(0.2);
    EXPECT_EQ(gun->layer(), 8);
    EXPECT_FALSE(scope->activeSelf());
    run(0.1);
    EXPECT_EQ(gun->layer(), 22);
    EXPECT_EQ(sightOff->layer(), 22) << "inactive parts of the gun too";
    EXPECT_TRUE(scope->activeSelf());

    mission->Zoom_out();
    run(frame);
    EXPECT_FALSE(PlayerPref::IsZoom);
    EXPECT_FALSE(scope->activeSelf());
    EXPECT_TRUE(controlsShown());
    EXPECT_EQ(gun->layer(), 8);
    EXPECT_EQ(sightOff->layer(), 8);
    // Zooming out sets 90 and does not go back to the 40 the camera had in SetUp.
    EXPECT_FLOAT_EQ(weaponCamera->fieldOfView, 90.0f);
    EXPECT_TRUE(imageEnabled(crossHair));
    EXPECT_TRUE(imageEnabled(crossCentre));
    // Zooming out enables the image again but leaves its object inactive, so the crosshair stays
    // unseen until something shows it.
    EXPECT_FALSE(crossHair->activeSelf());
}

// Zooming out before the gun has gone leaves it in view and the scope image down.
TEST_F(SniperZoom, OutBeforeTheQuarterSecondKeepsTheGunAndNoScope) {
    mission->Zoom_in1();
    run(0.1);
    mission->Zoom_out();
    // Runs well past the moment the gun would have gone, so a delayed step left over from Zoom_in1
    // would show up here.
    run(0.5);
    EXPECT_EQ(gun->layer(), 8);
    EXPECT_FALSE(scope->activeSelf());
    EXPECT_FALSE(PlayerPref::IsZoom);
}

TEST_F(SniperZoom, TheCrosshairOperationsShowEnableAndColourIt) {
    engine::UiImage& image = *crossHair->getComponent<engine::UiImage>();
    // Hide and Show switch the whole object, while the next pair switches only its image
    // component.
    mission->CrossHairHide();
    EXPECT_FALSE(crossHair->activeSelf());
    mission->CrossHairShow();
    EXPECT_TRUE(crossHair->activeSelf());
    mission->DisbleCrossHair();
    EXPECT_FALSE(image.enabled());
    mission->EnableCrossHair();
    EXPECT_TRUE(image.enabled());
    mission->CrossHairColer_red();
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(image.color, (engine::Color{1, 0, 0, 1}));
    mission->CrossHairColer_white();
    EXPECT_EQ(image.color, (engine::Color{1, 1, 1, 1}));
}

// The saved stock is what is spent, never below nothing, and the heads-up figure follows it.
TEST_F(PlayerAids, AGrenadeSpendsOneFromTheSavedStockDownToNone) {
    engine::Text& figure = text("TxtGarnade");
    start(10, 100, 10, [&](engine::SceneObject&, game::GP_manager& m) { m.GPMain.TxtGarnade = &figure; });
    // Saved after start(), and different from the count in memory, so the first throw tells the
    // two apart: 1 comes from the saved 2, where the stale 7 would give 6.
    store.setInt(keys::TotalGarnade, 2);
    PlayerPref::TotalGrenade = 7;  // a stale in-memory count does not matter
    struct Throw {
        int savedAfter;
        std::string shown;
    };
    // The third throw finds nothing left and must leave both counts and the figure at zero.
    for (const Throw& t : {Throw{1, "1"}, Throw{0, "0"}, Throw{0, "0"}}) {
        mission->usegarnade();
        EXPECT_EQ(store.getInt(keys::TotalGarnade), t.savedAfter);
        EXPECT_EQ(PlayerPref::TotalGrenade, t.savedAfter);
        EXPECT_EQ(figure.text, t.shown);
    }
}

class AmmoCounter : public PlayerAids {
protected:
    void SetUp() override {
        PlayerAids::SetUp();
        counter = &object("AmmoCounter");
        // The figure is a child of the counter. Ammo() hides the parent, so the text can still be
        // checked while it is out of sight.
        figure = &world.createObject("TxtAmmo", counter).addComponent<engine::Text>();
        start(10, 100, 10, [this](engine::SceneObject&, game::GP_manager& m) { m.GPMain.TxtAmmo = figure; });
        // Ammo() does nothing while either flag is set, and both are static, so a value left by
        // another test would freeze the counter.
        PlayerPref::IsGameOver = PlayerPref::IsGamePause = false;
    }
    engine::SceneObject* counter = nullptr;
    engine::Text* figure = nullptr;
};

TEST_F(AmmoCounter, FollowsTheMagazineAndHidesForTheMeleeWeaponUntilTheTwentySecondFrameAway) {
    PlayerPref::CurrentGunIndex = 2;
    PlayerPref::BulletLeft = 15;
    PlayerPref::Ammo = 60;
    mission->Ammo();
    EXPECT_EQ(figure->text, "15/60");
    PlayerPref::BulletLeft = 14;
    mission->Ammo();
    EXPECT_EQ(figure->text, "14/60");

    // Index 9 is the melee weapon, and the counter goes on the very first call with it.
    PlayerPref::CurrentGunIndex = 9;
    mission->Ammo();
    EXPECT_FALSE(counter->activeSelf());

    PlayerPref::CurrentGunIndex = 3;
    PlayerPref::BulletLeft = 30;
    PlayerPref::Ammo = 120;
    // The wait is counted in calls to Ammo(), with no world step between them, so how often it is
    // called decides how long the counter stays hidden.
    for (int call = 1; call <= 21; ++call) {
        mission->Ammo();
        ASSERT_FALSE(counter->activeSelf()) << "call " << call;
    }
    EXPECT_EQ(figure->text, "30/120") << "the figure is ready before it shows";
    mission->Ammo();
    EXPECT_TRUE(counter->activeSelf()) << "shown on the 22nd call";
}

TEST_F(AmmoCounter, StandsStillWhileTheGameIsPausedOrOver) {
    PlayerPref::CurrentGunIndex = 2;
    PlayerPref::BulletLeft = 15;
    PlayerPref::Ammo = 60;
    mission->Ammo();
    // Changed after the figure was written, so an update that slipped through would read 3/60.
    PlayerPref::BulletLeft = 3;
    // Each flag is raised alone and lowered again, which shows that either one is enough and
    // leaves neither set for later tests.
    for (bool* flag : {&PlayerPref::IsGamePause, &PlayerPref::IsGameOver}) {
        *flag = true;
        mission->Ammo();
        EXPECT_EQ(figure->text, "15/60");
        *flag = false;
    }
}

}  // namespace
}  // namespace missiontest
