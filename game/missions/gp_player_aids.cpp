// The aids the gameplay manager offers the player in a mission: armour, the sniper zoom, the
// heads-up crosshair, the grenade stock and the ammunition counter. A reference the scene
// leaves unset skips only the step that needs it.
#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/store/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "game/missions/gp_hud.h"
#include "game/missions/gp_manager.h"
#include "game/missions/mission_calls.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"

namespace game {
namespace {

using hud::imageOf;
using hud::setText;
using hud::show;

// The weapon camera draws the weapon layer and leaves the scope layer out, so the gun vanishes
// behind the scope image.
constexpr int kWeaponLayer = 8;
constexpr int kScopeLayer = 22;
constexpr float kScopeDelay = 0.25f;
constexpr float kScopeSliderValue = 25.0f;
constexpr float kWeaponCameraFieldOfView = 90.0f;
constexpr std::string_view kLayerChange = "SetLayerOnAll";
// The melee weapon's slot: it has no ammunition to count.
constexpr int kMeleeSlot = 9;
constexpr int kAmmoReturnFrames = 20;

std::string ammoLine() { return std::to_string(PlayerPref::BulletLeft) + "/" + std::to_string(PlayerPref::Ammo); }

void setImageEnabled(const ObjectRef& object, bool enabled) {
    if (engine::UiImage* image = imageOf(object)) image->setEnabled(enabled);
}

void setImageColor(const ObjectRef& object, engine::Color color) {
    if (engine::UiImage* image = imageOf(object)) image->color = color;
}

// Inactive objects below it too.
void setLayerOnTree(engine::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (engine::SceneObject* child : object.children()) setLayerOnTree(*child, layer);
}

}  // namespace

void GP_manager::describeAids(engine::TypeBuilder<GP_manager>& type) {
    type.operation("ArmorAdsShow", &GP_manager::ArmorAdsShow)
        .operation("StartArmor", &GP_manager::StartArmor)
        .operation(mission_calls::UpdateArmor, &GP_manager::UpdateArmor)
        .operation(mission_calls::armorend, &GP_manager::armorend)
        .operation("Zoom_in1", &GP_manager::Zoom_in1)
        .operation("Zoom_out", &GP_manager::Zoom_out)
        .operation("CrossHairShow", &GP_manager::CrossHairShow)
        .operation("CrossHairHide", &GP_manager::CrossHairHide)
        .operation("EnableCrossHair", &GP_manager::EnableCrossHair)
        .operation("DisbleCrossHair", &GP_manager::DisbleCrossHair)
        .operation("CrossHairColer_red", &GP_manager::CrossHairColer_red)
        .operation("CrossHairColer_white", &GP_manager::CrossHairColer_white);
}

// Armour worn in the last mission is gone in this one; the offer shows while none is owned.
void GP_manager::ArmorAdsShow() {
    PlayerPref::IsPickArmor = false;
    PlayerPref::IsStartArmor = false;
    show(GPMain.ArmorAds, PlayerPref::TotalArmor < 1);
}

// The first hit on worn armour starts its 15 s countdown of game time, whatever the upgrade held.
void GP_manager::StartArmor() {
    engine::settings().setInt(keys::UpgradeArmor, 3);
    const int level = engine::settings().getInt(keys::UpgradeArmor);
    armortime = 1.0f;
    engine::ValueTween countdown;
    countdown.from = armortime;
    countdown.to = armortime * 0.0f;
    countdown.duration = static_cast<float>(level) * 5.0f;
    // The bar drains as the time runs out, evenly.
    countdown.ease = engine::Ease::Linear;
    countdown.onUpdate = std::string(mission_calls::UpdateArmor.operation);
    countdown.onComplete = std::string(mission_calls::armorend.operation);
    countdown.receiver = this;
    engine::tweenValue(object(), std::move(countdown));
}

void GP_manager::UpdateArmor(float newvalue) {
    if (engine::UiImage* bar = GPMain.ImgArmor.get()) bar->fillAmount = engine::clamp01(newvalue);
}

void GP_manager::armorend() {
    PlayerPref::IsPickArmor = false;
    PlayerPref::IsStartArmor = false;
    show(GPMain.GlowArmor, false);
    ArmorAdsShow();
}

void GP_manager::Zoom_in1() {
    for (const ObjectRef& control : {GPZoom.MainMenu, GPZoom.Jump, GPZoom.garnade, GPZoom.Gun, GPZoom.MoveInput})
        show(control, false);
    changeGunLayer(kScopeLayer, kScopeDelay);
    if (engine::Slider* slider = GPZoom.ZoomSlider.get()) {
        slider->setValue(kScopeSliderValue);
        PlayerPref::Fov = static_cast<int>(slider->value);
    }
    setImageEnabled(GPMain.crossHair1, false);
    setImageEnabled(GPMain.crossCentre, false);
    CrossHairHide();
    PlayerPref::IsZoom = true;
}

void GP_manager::Zoom_out() {
    PlayerPref::IsZoom = false;
    show(GPZoom.Zoomimage, false);
    for (const ObjectRef& control : {GPZoom.MainMenu, GPZoom.Jump, GPZoom.garnade, GPZoom.Gun, GPZoom.MoveInput})
        show(control, true);
    changeGunLayer(kWeaponLayer, 0.0f);
    if (engine::Camera* weaponCamera = GPZoom.WeaponCamera.get()) weaponCamera->fieldOfView = kWeaponCameraFieldOfView;
    setImageEnabled(GPMain.crossHair1, true);
    setImageEnabled(GPMain.crossCentre, true);
    CrossHairHide();
}

// A zoom-in still waiting to hide the gun is dropped by the zoom-out that follows it, or the gun
// would vanish and the scope image stay up with the view unzoomed.
void GP_manager::changeGunLayer(int layer, float delay) {
    stopSequence(kLayerChange);
    startSequence(SetLayerOnAll(layer, delay), kLayerChange);
}

engine::Sequence GP_manager::SetLayerOnAll(int layer, float delay) {
    if (delay > 0.0f) co_await engine::wait::GameSeconds{delay};
    CrossHairHide();
    if (engine::SceneObject* gun = PlayerPref::CurrentGun.get()) setLayerOnTree(*gun, layer);
    if (layer == kScopeLayer) show(GPZoom.Zoomimage, true);
}

void GP_manager::CrossHairShow() { show(GPMain.crossHair1, true); }
void GP_manager::CrossHairHide() { show(GPMain.crossHair1, false); }
void GP_manager::EnableCrossHair() { setImageEnabled(GPMain.crossHair1, true); }
void GP_manager::DisbleCrossHair() { setImageEnabled(GPMain.crossHair1, false); }
void GP_manager::CrossHairColer_red() { setImageColor(GPMain.crossHair1, engine::Color{1, 0, 0, 1}); }
void GP_manager::CrossHairColer_white() { setImageColor(GPMain.crossHair1, engine::Color{1, 1, 1, 1}); }

// The stock is the saved one, so a grenade spent here stays spent if the mission is left.
void GP_manager::usegarnade() {
    PlayerPref::TotalGrenade = std::max(engine::settings().getInt(keys::TotalGarnade) - 1, 0);
    engine::settings().setInt(keys::TotalGarnade, PlayerPref::TotalGrenade);
    setText(GPMain.TxtGarnade, std::to_string(PlayerPref::TotalGrenade));
}

// The counter hides for the melee weapon and comes back a few frames after switching away,
// once the new weapon has published its figures.
void GP_manager::Ammo() {
    if (PlayerPref::IsGameOver || PlayerPref::IsGamePause) return;
    engine::Text* text = GPMain.TxtAmmo.get();
    engine::SceneObject* counter = text ? text->object().parent() : nullptr;
    if (PlayerPref::CurrentGunIndex == kMeleeSlot) {
        if (counter) counter->setActive(false);
        ammoFramesAfterKnifeOff = 0;
        return;
    }
    if (counter && !counter->activeSelf()) {
        bulletLeft = PlayerPref::BulletLeft;
        setText(GPMain.TxtAmmo, ammoLine());
        if (ammoFramesAfterKnifeOff > kAmmoReturnFrames) counter->setActive(true);
        ++ammoFramesAfterKnifeOff;
    }
    if (bulletLeft != PlayerPref::BulletLeft) {
        bulletLeft = PlayerPref::BulletLeft;
        setText(GPMain.TxtAmmo, ammoLine());
    }
}

}  // namespace game
