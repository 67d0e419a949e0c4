#include "game/player/ammo_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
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

std::string AmmoText::displayText() const {
    std::string text;
    writeDisplayText(text);
    return text;
}

namespace {

void appendCount(std::string& out, int count) {
    std::array<char, 12> digits{};  // an int's sign and ten digits
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr;
    out.append(digits.data(), end);
}

}  // namespace

void AmmoText::writeDisplayText(std::string& out) const {
    out.assign("Ammo : ");
    if (showMags) {
        appendCount(out, ammoGui);
        out.append(" / ");
    }
    appendCount(out, ammoGui2);
}

namespace {

// Pixels per em for the screen height; halves round to even.
float fontSizeFor(float fontScale, int screenHeight) {
    return std::nearbyint(fontScale * static_cast<float>(screenHeight));
}

}  // namespace

void AmmoText::onCreate() { takeTextWidget(); }
void AmmoText::onStart() { takeTextWidget(); }

void AmmoText::takeTextWidget() {
    if (!guiTextComponent) guiTextComponent = object().getComponent<engine::Text>();
    engine::Text* text = guiTextComponent.get();
    if (!text) return;
    text->color = textColor;
    text->fontSize = fontSizeFor(fontScale, world().screen().height);
}

void AmmoText::onUpdate() { refresh(); }

void AmmoText::refresh() {
    engine::Text* text = guiTextComponent.get();
    if (!text) return;
    const engine::Screen& screen = world().screen();
    const auto width = static_cast<float>(screen.width);
    if (ammoGui == oldAmmo && ammoGui2 == oldAmmo2 && showMags == oldShowMags_ && width == oldWidth) return;

    // Written in place: the widget's string keeps its room, so a shot's new count costs no heap.
    writeDisplayText(text->text);
    text->color = textColor;
    // The offsets are fractions of the screen measured from its lower left corner, where the
    // text's lower right corner sits; the widget's canvas draws one reference pixel per pixel.
    if (auto* place = text->object().getComponent<engine::RectTransform>()) {
        const auto height = static_cast<float>(screen.height);
        place->anchorMin = place->anchorMax = {0, 0};
        place->pivot = {1, 1};
        place->anchoredPosition = {horizontalOffsetAmt * width, height - verticalOffsetAmt * height};
    }
    text->fontSize = fontSizeFor(fontScale, screen.height);
    oldAmmo = ammoGui;
    oldAmmo2 = ammoGui2;
    oldShowMags_ = showMags;
    oldWidth = width;
}

}  // namespace game
