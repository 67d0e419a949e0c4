#pragma once
// A heads-up text that shows the drawn weapon's ammunition: "Ammo : 12 / 90", or the spare
// count alone for a weapon without a magazine. The weapons write its counts.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"

namespace engine {
class Text;
}

namespace game {

class AmmoText : public engine::Component {
public:
    int ammoGui = 0;
    int ammoGui2 = 0;
    bool showMags = true;
    int oldAmmo = -512;
    int oldAmmo2 = -512;
    engine::Color textColor = engine::Color::white;
    float horizontalOffset = 0.95f;
    float verticalOffset = 0.075f;
    float horizontalOffsetAmt = 0.78f;
    float verticalOffsetAmt = 0.1f;
    float fontScale = 0.032f;
    float oldWidth = 0;
    engine::Ref<engine::Text> guiTextComponent;

    // The text the widget shows for its counts.
    std::string displayText() const;
    // The same text written over `out`, which keeps its capacity.
    void writeDisplayText(std::string& out) const;

    // Rewrites the text when a count, showMags or the screen width changed; the weapons call it
    // when they write the counts, so a weapon drawn at level start shows in the first frame.
    void refresh();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<AmmoText>& type);

private:
    void takeTextWidget();
    bool oldShowMags_ = true;
};

}  // namespace game
