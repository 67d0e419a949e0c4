/*
 * Binds the members of the gameplay manager's holders to string names for the engine's struct
 * builder. Each describe covers one holder and chains its fields; no values are read or changed
 * here. A name and its member are tied only by the entry, so renaming a member leaves the string,
 * and whatever is stored under it, as it was.
 */
#include "game/missions/gp_holders.h"

namespace game {

// PowerBar and powerbar differ only in case and are separate entries: the first is an image, the
// second the object whose children the manager uses as health bars.
void GP_MainC::describe(engine::StructBuilder<GP_MainC>& s) {
    s.field("TxtCash", &GP_MainC::TxtCash)
        .field("TxtMedal", &GP_MainC::TxtMedal)
        .field("TxtHealth", &GP_MainC::TxtHealth)
        .field("TxtTime", &GP_MainC::TxtTime)
        .field("TxtGarnade", &GP_MainC::TxtGarnade)
        .field("TxtArmor", &GP_MainC::TxtArmor)
        .field("TxtBulletLeft", &GP_MainC::TxtBulletLeft)
        .field("TxtKill", &GP_MainC::TxtKill)
        .field("TxtAmmo", &GP_MainC::TxtAmmo)
        .field("ImgArmor", &GP_MainC::ImgArmor)
        .field("PowerBar", &GP_MainC::PowerBar)
        .field("crossHair1", &GP_MainC::crossHair1)
        .field("crossCentre", &GP_MainC::crossCentre)
        .field("Menu", &GP_MainC::Menu)
        .field("Pause", &GP_MainC::Pause)
        .field("FPSMenu", &GP_MainC::FPSMenu)
        .field("GlowArmor", &GP_MainC::GlowArmor)
        .field("powerbar", &GP_MainC::powerbar)
        .field("ArmorAds", &GP_MainC::ArmorAds)
        .field("healthanimation", &GP_MainC::healthanimation);
}

void Zoom::describe(engine::StructBuilder<Zoom>& s) {
    s.field("Zoomimage", &Zoom::Zoomimage)
        .field("MainMenu", &Zoom::MainMenu)
        .field("Jump", &Zoom::Jump)
        .field("garnade", &Zoom::garnade)
        .field("Gun", &Zoom::Gun)
        .field("MoveInput", &Zoom::MoveInput)
        .field("ZoomSlider", &Zoom::ZoomSlider)
        .field("WeaponCamera", &Zoom::WeaponCamera);
}

// GuaranteedPrize and KillBounty are plain numbers among the references; GP_manager::GameCompleted
// works out the reward from them.
void GP_GameComplete::describe(engine::StructBuilder<GP_GameComplete>& s) {
    s.field("TxtCash", &GP_GameComplete::TxtCash)
        .field("TxtQuest", &GP_GameComplete::TxtQuest)
        .field("Hint", &GP_GameComplete::Hint)
        .field("Gamecompleted", &GP_GameComplete::Gamecompleted)
        .field("GuaranteedPrize", &GP_GameComplete::GuaranteedPrize)
        .field("KillBounty", &GP_GameComplete::KillBounty);
}

void GP_GamePause::describe(engine::StructBuilder<GP_GamePause>& s) {
    s.field("hint", &GP_GamePause::hint).field("Pause", &GP_GamePause::Pause).field("music", &GP_GamePause::music);
}

// The texts here are named Cash and Quest, while GP_GameComplete uses TxtCash and TxtQuest, so the
// names cannot be carried from one holder to the other.
void GP_GameOver::describe(engine::StructBuilder<GP_GameOver>& s) {
    s.field("GameOver", &GP_GameOver::GameOver)
        .field("Dropcam", &GP_GameOver::Dropcam)
        .field("Cash", &GP_GameOver::Cash)
        .field("Quest", &GP_GameOver::Quest)
        .field("Hint", &GP_GameOver::Hint);
}

// GP_manager::applyMissionInfo copies these three into PlayerPref, where TotalExtraItemTime
// becomes DefuseBombTime.
void GP_MissionInfo::describe(engine::StructBuilder<GP_MissionInfo>& s) {
    s.field("TotalExtraItemTime", &GP_MissionInfo::TotalExtraItemTime)
        .field("IsExtraItemPick", &GP_MissionInfo::IsExtraItemPick)
        .field("TotalExtraItemPick", &GP_MissionInfo::TotalExtraItemPick);
}

}  // namespace game
