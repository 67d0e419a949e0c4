#pragma once
// A text label: size in reference pixels per em, colour, alignment in its rectangle, word
// wrap, and rich-text tags (see rich_text.h).
#include <string>

#include "engine/core/enum_names.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_widget.h"

namespace engine {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<std::string_view, TextAlignment> values[] = {
        {"UpperLeft", TextAlignment::UpperLeft},     {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},   {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},     {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight},
    };
};

// Draws laid-out text aligned in a rectangle.
void drawTextLayout(DrawList2D& list, const TextLayout& layout, const Rect& rect, TextAlignment alignment, Color tint);

class Text : public UiWidget {
public:
    std::string text;
    float fontSize = 24;
    Color color = Color::white;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool richText = true;
    bool bold = false;
    bool wrap = true;
    std::string font = "DejaVuSans";

    void setText(std::string value) { text = std::move(value); }
    void appendText(std::string value) { text += value; }
    void clearText() { text.clear(); }

    // The styled runs the text is made of.
    std::vector<TextRun> runs() const;
    // The laid-out lines for a box width in screen pixels (<= 0 or wrap off: no wrapping).
    TextLayout layoutFor(float boxWidth, float unit) const;
    // Width and height in reference pixels with no wrapping.
    Vec2 preferredSize() const;

    void draw(DrawList2D& list, const UiDrawContext& ctx) const override;

    static void describe(TypeBuilder<Text>& type);

private:
    struct Cache {
        std::string text;
        float fontSize = -1, unit = 0, width = 0;
        bool richText = false, bold = false;
        Color color;
        std::string font;
        std::uint64_t generation = 0;
        TextLayout layout;
    };
    mutable Cache cache_;
};

}  // namespace engine
