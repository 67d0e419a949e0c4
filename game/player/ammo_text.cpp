#include "game/player/ammo_text.h"

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

void AmmoText::describe(engine::TypeBuilder<AmmoText>& t) {
    t.field("ammoGui", &AmmoText::ammoGui)
        .field("ammoGui2", &AmmoText::ammoGui2)
        .field("showMags", &AmmoText::showMags)
        .field("oldAmmo", &AmmoText::oldAmmo)
        .field("oldAmmo2", &AmmoText::oldAmmo2)
        .field("textColor", &AmmoText::textColor)
        .field("horizontalOffset", &AmmoText::horizontalOffset)
        .field("verticalOffset", &AmmoText::verticalOffset)
        .field("horizontalOffsetAmt", &AmmoText::horizontalOffsetAmt)
        .field("verticalOffsetAmt", &AmmoText::verticalOffsetAmt)
        .field("fontScale", &AmmoText::fontScale)
        .field("oldWidth", &AmmoText::oldWidth)
        .field("guiTextComponent", &AmmoText::guiTextComponent);
}

std::string AmmoText::displayText() const { return {}; }
void AmmoText::onStart() {}
void AmmoText::onUpdate() {}

}  // namespace game
