/*
 * Groups the scene references and settings that the gameplay manager works with, one struct for
 * each screen or concern. The structs hold no logic beyond describe, which names their members for
 * the engine. References may be unset, so users test them first or go through the hud helpers.
 */
#pragma once
// The gameplay manager's holders: plain groups of scene references and settings.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/field_codec.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace game {

template <class T>
using Ref = engine::Ref<T>;
using ObjectRef = engine::Ref<engine::SceneObject>;

// The heads-up display.
struct GP_MainC {
    Ref<engine::Text> TxtCash, TxtMedal, TxtHealth, TxtTime, TxtGarnade, TxtArmor;
    Ref<engine::Text> TxtBulletLeft, TxtKill, TxtAmmo;
    Ref<engine::UiImage> ImgArmor, PowerBar;
    // The health display looks under powerbar for the children bar_simple and bar_glow.
    ObjectRef crossHair1, crossCentre, Menu, Pause, FPSMenu, GlowArmor, powerbar, ArmorAds, healthanimation;

    static void describe(engine::StructBuilder<GP_MainC>& s);
};

// The sniper zoom view.
struct Zoom {
    ObjectRef Zoomimage, MainMenu, Jump, garnade, Gun, MoveInput;
    Ref<engine::Slider> ZoomSlider;
    Ref<engine::Camera> WeaponCamera;

    static void describe(engine::StructBuilder<Zoom>& s);
};

struct GP_GameComplete {
    Ref<engine::Text> TxtCash, TxtQuest, Hint;
    ObjectRef Gamecompleted;
    // Paid once on completion, with KillBounty added for each kill: a prize of 100 and a bounty of
    // 10 pay 220 for 12 kills.
    int GuaranteedPrize = 0;
    int KillBounty = 0;

    static void describe(engine::StructBuilder<GP_GameComplete>& s);
};

struct GP_GamePause {
    Ref<engine::Text> hint;
    ObjectRef Pause;
    Ref<engine::AudioSource> music;

    static void describe(engine::StructBuilder<GP_GamePause>& s);
};

struct GP_GameOver {
    // GameOver looks for the player's view component on the grandparent of Dropcam.
    ObjectRef GameOver, Dropcam;
    Ref<engine::Text> Cash, Quest, Hint;

    static void describe(engine::StructBuilder<GP_GameOver>& s);
};

struct GP_MissionInfo {
    int TotalExtraItemTime = 0;  // minutes
    // When true, the clock counts down and completion also needs TotalExtraItemPick extra tasks.
    bool IsExtraItemPick = false;
    int TotalExtraItemPick = 0;

    static void describe(engine::StructBuilder<GP_MissionInfo>& s);
};

}  // namespace game
