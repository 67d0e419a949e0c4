/*
 * Tests the static fields of PlayerPref, which the whole process shares, by copying them into a
 * plain struct that can be compared and printed. One function reads all the fields into such a
 * copy and another writes a copy back, so a test can set a complete state, run the reset and
 * compare the outcome with the expected start values. The last test covers the two object
 * references, which must turn null when their objects go. Tests that change the fields reset them
 * before they end.
 */
#include "game/state/player_pref.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/progress_bar.h"

namespace {

using game::PlayerPref;

// A copy of every field, so whole states can be compared and printed.
struct Snapshot {
    // The order of the members matters: take() fills them by position, so two ints swapped here
    // but not there would still compile and quietly trade values. A new field has to be added to
    // take(), apply(), PrintTo and both sets of expected values.
    int Fov, Health, MaxHealth, TotalEnemy, KillEnemy, BulletLeft, Ammo, LevelNo, TotalDoller, TotalMedal,
        TotalGrenade, TotalArmor, MissionNo, TotalQuest, primarygun, secondarygun, CurrentGunIndex,
        DefuseBombTime, ExtraTask_achivement, TotalExtraTask, Total_Enemy_Instantitale, Range_AutoFire;
    float Sensitivity;
    bool is_apply_chang, IsGameOver, IsGamePause, IsSoundOn, IsZoom, IsPickArmor, IsStartArmor,
        isMinesTextShow, isExtraItemPick, isSkipCamera, IsSlowMOEffect, IsDarkLevel;
    // These are the engine's references rather than raw pointers, so a copy of the state also
    // reads null after the object is gone.
    engine::Ref<engine::ProgressBar> Menu_Loading;
    engine::Ref<engine::SceneObject> CurrentGun;
    std::string CurrentWeaponName, MissionTask;

    // The generated comparison covers each member, so a field added to the struct is compared
    // without further work. Floats are compared exactly, which is fine here because they are only
    // copied, not computed.
    bool operator==(const Snapshot&) const = default;
};

// Reads the live fields into a copy. The values are listed in the order in which Snapshot declares
// its members, since nothing else ties a value to its name.
Snapshot take() {
    using P = PlayerPref;
    return {P::Fov, P::Health, P::MaxHealth, P::TotalEnemy, P::KillEnemy, P::BulletLeft, P::Ammo, P::LevelNo,
            P::TotalDoller, P::TotalMedal, P::TotalGrenade, P::TotalArmor, P::MissionNo, P::TotalQuest,
            P::primarygun, P::secondarygun, P::CurrentGunIndex, P::DefuseBombTime, P::ExtraTask_achivement,
            P::TotalExtraTask, P::Total_Enemy_Instantitale, P::Range_AutoFire, P::Sensitivity, P::is_apply_chang,
            P::IsGameOver, P::IsGamePause, P::IsSoundOn, P::IsZoom, P::IsPickArmor, P::IsStartArmor,
            P::isMinesTextShow, P::isExtraItemPick, P::isSkipCamera, P::IsSlowMOEffect, P::IsDarkLevel,
            P::Menu_Loading, P::CurrentGun, P::CurrentWeaponName, P::MissionTask};
}

// The reverse of take(). The commas chain separate assignments into one statement. A field left
// out here is caught in the reset test, where the state is read back and compared before the reset
// is called.
void apply(const Snapshot& s) {
    using P = PlayerPref;
    P::Fov = s.Fov, P::Health = s.Health, P::MaxHealth = s.MaxHealth, P::TotalEnemy = s.TotalEnemy;
    P::KillEnemy = s.KillEnemy, P::BulletLeft = s.BulletLeft, P::Ammo = s.Ammo, P::LevelNo = s.LevelNo;
    P::TotalDoller = s.TotalDoller, P::TotalMedal = s.TotalMedal, P::TotalGrenade = s.TotalGrenade;
    P::TotalArmor = s.TotalArmor, P::MissionNo = s.MissionNo, P::TotalQuest = s.TotalQuest;
    P::primarygun = s.primarygun, P::secondarygun = s.secondarygun, P::CurrentGunIndex = s.CurrentGunIndex;
    P::DefuseBombTime = s.DefuseBombTime, P::ExtraTask_achivement = s.ExtraTask_achivement;
    P::TotalExtraTask = s.TotalExtraTask, P::Total_Enemy_Instantitale = s.Total_Enemy_Instantitale;
    P::Range_AutoFire = s.Range_AutoFire, P::Sensitivity = s.Sensitivity, P::is_apply_chang = s.is_apply_chang;
    P::IsGameOver = s.IsGameOver, P::IsGamePause = s.IsGamePause, P::IsSoundOn = s.IsSoundOn;
    P::IsZoom = s.IsZoom, P::IsPickArmor = s.IsPickArmor, P::IsStartArmor = s.IsStartArmor;
    P::isMinesTextShow = s.isMinesTextShow, P::isExtraItemPick = s.isExtraItemPick;
    P::isSkipCamera = s.isSkipCamera, P::IsSlowMOEffect = s.IsSlowMOEffect, P::IsDarkLevel = s.IsDarkLevel;
    P::Menu_Loading = s.Menu_Loading, P::CurrentGun = s.CurrentGun;
    P::CurrentWeaponName = s.CurrentWeaponName, P::MissionTask = s.MissionTask;
}

// GoogleTest calls this to show both states when a comparison fails; the field names make the
// differing one easy to find. The references are printed as addresses, because only their identity
// is compared.
void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "{Fov=" << s.Fov << " Health=" << s.Health << " MaxHealth=" << s.MaxHealth
         << " TotalEnemy=" << s.TotalEnemy << " KillEnemy=" << s.KillEnemy << " BulletLeft=" << s.BulletLeft
         << " Ammo=" << s.Ammo << " LevelNo=" << s.LevelNo << " TotalDoller=" << s.TotalDoller
         << " TotalMedal=" << s.TotalMedal << " TotalGrenade=" << s.TotalGrenade << " TotalArmor=" << s.TotalArmor
         << " MissionNo=" << s.MissionNo << " TotalQuest=" << s.TotalQuest << " primarygun=" << s.primarygun
         << " secondarygun=" << s.secondarygun << " CurrentGunIndex=" << s.CurrentGunIndex
         << " DefuseBombTime=" << s.DefuseBombTime << " ExtraTask_achivement=" << s.ExtraTask_achivement
         << " TotalExtraTask=" << s.TotalExtraTask << " Total_Enemy_Instantitale=" << s.Total_Enemy_Instantitale
         << " Range_AutoFire=" << s.Range_AutoFire << " Sensitivity=" << s.Sensitivity
         << " is_apply_chang=" << s.is_apply_chang << " IsGameOver=" << s.IsGameOver
         << " IsGamePause=" << s.IsGamePause << " IsSoundOn=" << s.IsSoundOn << " IsZoom=" << s.IsZoom
         << " IsPickArmor=" << s.IsPickArmor << " IsStartArmor=" << s.IsStartArmor
         << " isMinesTextShow=" << s.isMinesTextShow << " isExtraItemPick=" << s.isExtraItemPick
         << " isSkipCamera=" << s.isSkipCamera << " IsSlowMOEffect=" << s.IsSlowMOEffect
         << " IsDarkLevel=" << s.IsDarkLevel << " Menu_Loading=" << static_cast<const void*>(s.Menu_Loading.get())
         << " CurrentGun=" << static_cast<const void*>(s.CurrentGun.get()) << " CurrentWeaponName=\""
         << s.CurrentWeaponName << "\" MissionTask=\"" << s.MissionTask << "\"}";
}

// The expected state, written out by hand and not taken from PlayerPref, so that a changed default
// shows up as a failure. Designated initializers must follow the order of the declarations.
const Snapshot startValues{
    .Fov = 1, .Health = 500, .MaxHealth = 500, .TotalEnemy = 10, .KillEnemy = 0, .BulletLeft = 0, .Ammo = 0,
    .LevelNo = 0, .TotalDoller = 0, .TotalMedal = 0, .TotalGrenade = 0, .TotalArmor = 0, .MissionNo = 1,
    .TotalQuest = 0, .primarygun = 0, .secondarygun = 3, .CurrentGunIndex = 0, .DefuseBombTime = 0,
    .ExtraTask_achivement = 0, .TotalExtraTask = 0, .Total_Enemy_Instantitale = 0, .Range_AutoFire = 500,
    .Sensitivity = 0.0f, .is_apply_chang = true, .IsGameOver = false, .IsGamePause = false, .IsSoundOn = true,
    .IsZoom = false, .IsPickArmor = false, .IsStartArmor = false, .isMinesTextShow = false,
    .isExtraItemPick = false, .isSkipCamera = false, .IsSlowMOEffect = true, .IsDarkLevel = false,
    .Menu_Loading = nullptr, .CurrentGun = nullptr, .CurrentWeaponName = "Sniper",
    .MissionTask = "Eleminate all Enemies in the first mission"};

// Taken before main: the fields as the application starts, before any test touches them.
const Snapshot atApplicationStart = take();

// Compares the early copy, not the live fields, so the result doesn't depend on which tests have
// already run.
TEST(PlayerPref, ApplicationStartsWithTheStartValues) { EXPECT_EQ(atApplicationStart, startValues); }

TEST(PlayerPref, ResetRestoresEveryField) {
    // Supplies a real gun and progress bar, so that both references start out non-null and the
    // reset has something to clear.
    engine::World world;
    engine::SceneObject& gun = world.createObject("Gun");
    engine::ProgressBar& bar = world.createObject("Loading").addComponent<engine::ProgressBar>();
    // Every field differs from its start value, so a field the reset forgets shows up.
    const Snapshot midMission{
        .Fov = 15, .Health = 150, .MaxHealth = 150, .TotalEnemy = 40, .KillEnemy = 12, .BulletLeft = 7,
        .Ammo = 90, .LevelNo = 4, .TotalDoller = 2200, .TotalMedal = 35, .TotalGrenade = 2, .TotalArmor = 1,
        .MissionNo = 4, .TotalQuest = 3, .primarygun = 5, .secondarygun = 1, .CurrentGunIndex = 9,
        .DefuseBombTime = 2, .ExtraTask_achivement = 1, .TotalExtraTask = 3, .Total_Enemy_Instantitale = 17,
        .Range_AutoFire = 80, .Sensitivity = 1.5f, .is_apply_chang = false, .IsGameOver = true,
        .IsGamePause = true, .IsSoundOn = false, .IsZoom = true, .IsPickArmor = true, .IsStartArmor = true,
        .isMinesTextShow = true, .isExtraItemPick = true, .isSkipCamera = true, .IsSlowMOEffect = false,
        .IsDarkLevel = true, .Menu_Loading = &bar, .CurrentGun = &gun, .CurrentWeaponName = "AK47",
        .MissionTask = "Defuse the bomb"};
    apply(midMission);
    // Confirms that the changed state really arrived. Without this, a field that apply() missed
    // would still hold its start value and pass the check after the reset for the wrong reason.
    ASSERT_EQ(take(), midMission);

    PlayerPref::resetToStartValues();

    EXPECT_EQ(take(), startValues);
}

// A widget of a scene that has been unloaded is not reached through the shared state.
TEST(PlayerPref, WidgetReferencesReadNullOnceTheirObjectsAreGone) {
    {
        // The inner block ends this world's life before the last check, which stands in for
        // unloading a scene.
        engine::World world;
        engine::SceneObject& gun = world.createObject("Gun");
        PlayerPref::CurrentGun = &gun;
        PlayerPref::Menu_Loading = &world.createObject("Loading").addComponent<engine::ProgressBar>();
        EXPECT_EQ(PlayerPref::CurrentGun.get(), &gun);
        world.destroy(gun);
        // The reference is checked after both steps: destroy() for the gun, then removeDead() to
        // clear out what has been destroyed.
        world.removeDead();
        EXPECT_EQ(PlayerPref::CurrentGun.get(), nullptr);
        // The bar is still alive, so losing the gun must not affect its reference.
        EXPECT_NE(PlayerPref::Menu_Loading.get(), nullptr);
    }
    // The bar was never destroyed by name; it went with its world, and the shared field must
    // notice that too.
    EXPECT_EQ(PlayerPref::Menu_Loading.get(), nullptr);
    // The fields outlive this test, so they are put back for whichever test runs next in the same
    // process.
    PlayerPref::resetToStartValues();
}

}  // namespace
