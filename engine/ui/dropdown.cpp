/*
 * Keeps a chosen index within the options, shows it in the caption and handles the open list. A
 * click only toggles open_; the canvas then draws the list through drawPopup, and popupPress turns
 * a press on a row into setValue. Drawing and pressing both take their rows from rowRect, so they
 * agree on where each option is.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {

// With three options, 7 becomes 2 and -1 becomes 0. An empty list also gives 0, which is not a
// usable subscript, so showCaption checks for that first.
int Dropdown::constrained(int index) const {
    return options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    // Clamped before the comparison, so asking for an index past the end while the last option is
    // chosen raises no event.
    index = constrained(index);
    if (index == value) return;
    value = index;
    showCaption();
    onValueChanged.invoke(value);
}

void Dropdown::setValueWithoutNotify(int index) {
    value = constrained(index);
    showCaption();
}

void Dropdown::showCaption() {
    if (Text* t = captionText.get(); t && !options.empty()) t->text = options[static_cast<std::size_t>(constrained(value))];
}

void Dropdown::pointerClick(const PointerEvent&) {
    // Closing does not depend on interactable; opening does.
    if (open_)
        hide();
    else if (interactable)
        show();
}

void Dropdown::updateWidget(float dt) {
    Selectable::updateWidget(dt);
    // options and value are public and may change at any time, so the index is brought back into
    // range on each update, without an event.
    value = constrained(value);
    showCaption();
    if (!interactable) hide();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    hide();
}

Rect Dropdown::rowRect(int index) const {
    const Rect& r = rect();
    const float h = rowHeight * unit().y;
    const float listHeight = h * static_cast<float>(options.size());
    // Open downwards unless that leaves the screen and there is more room above.
    float top = r.bottom();
    // Flips up only if the whole list fits above. With five rows of 60 pixels, a box from 840 to
    // 900 and a screen of 1080, the list would end at 1200, so it starts at 540 instead.
    if (const Canvas* c = canvas(); c && top + listHeight > c->screenRect().bottom() && r.y - listHeight >= 0)
        top = r.y - listHeight;
    return {r.x, top + h * static_cast<float>(index), r.width, h};
}

void Dropdown::drawPopup(DrawList2D& list) const {
    const float pad = 8 * unit().x;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const Rect row = rowRect(i);
        addFilledRect(list, row, {}, i == value ? chosenRowColor : listColor, nullptr);
        const TextRun run{options[static_cast<std::size_t>(i)], rowTextColor, false, rowFontSize};
        const TextLayout layout = layoutText({run}, "DejaVuSans", unit().y, 0);
        drawTextLayout(list, layout, {row.x + pad, row.y, row.width - 2 * pad, row.height}, TextAlignment::MiddleLeft,
                       Color::white);
    }
}

bool Dropdown::popupPress(Vec2 position) {
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (rowRect(i).contains(position)) {
            // Closed first, so a handler of onValueChanged finds the list shut and may open it
            // again.
            hide();
            setValue(i);
            return true;
        }
    return false;
}

void Dropdown::describe(TypeBuilder<Dropdown>& type) {
    describeSelectable(type);
    type.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("rowHeight", &Dropdown::rowHeight)
        .field("rowFontSize", &Dropdown::rowFontSize)
        .field("listColor", &Dropdown::listColor)
        .field("chosenRowColor", &Dropdown::chosenRowColor)
        .field("rowTextColor", &Dropdown::rowTextColor)
        .operation("SetValue", &Dropdown::setValue)
        .operation("Show", &Dropdown::show)
        .operation("Hide", &Dropdown::hide);
}

}  // namespace engine
