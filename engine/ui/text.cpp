/*
 * Turns a string into glyph quads. runs() produces styled runs, layoutFor has them laid out for a
 * box width and pixel scale, and draw keeps that layout in cache_ while the values it compares are
 * unchanged. drawTextLayout then aligns the lines in the rectangle and looks up each glyph in the
 * shared atlas.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/font.h"

namespace engine {

std::vector<TextRun> Text::runs() const {
    const TextRun base{{}, color, bold, fontSize};
    if (richText) return parseRichText(text, base);
    TextRun plain = base;
    plain.text = text;
    return {plain};
}

TextLayout Text::layoutFor(float boxWidth, float unit) const {
    // A width of 0 stands for no wrapping.
    return layoutText(runs(), font, unit, wrap ? boxWidth : 0);
}

Vec2 Text::preferredSize() const {
    // Unit 1 and no wrap width: the answer is in reference pixels, with lines unwrapped even when
    // wrap is set.
    const TextLayout l = layoutText(runs(), font, 1, 0);
    return l.size;
}

void Text::draw(DrawList2D& list, const UiDrawContext& ctx) const {
    if (text.empty()) return;
    const float unit = ctx.unit.y;
    GlyphAtlas& atlas = fonts().atlas();
    const Cache& c = cache_;
    // Alignment, box height and stateTint are not compared because drawTextLayout applies them
    // afresh on each draw. The atlas generation is, so a change in it forces a new layout.
    if (c.text != text || c.fontSize != fontSize || c.unit != unit || c.width != ctx.rect.width ||
        c.richText != richText || c.bold != bold || !(c.color == color) || c.font != font ||
        c.generation != atlas.generation()) {
        // Braced initialisers are evaluated left to right, so the generation is read before the
        // layout is made; should layout change it, the next draw lays out again.
        cache_ = {text, fontSize, unit, ctx.rect.width, richText, bold, color, font, atlas.generation(),
                  layoutFor(ctx.rect.width, unit)};
    }
    drawTextLayout(list, cache_.layout, ctx.rect, alignment, stateTint);
}

void drawTextLayout(DrawList2D& list, const TextLayout& layout, const Rect& rect, TextAlignment alignment, Color tint) {
    GlyphAtlas& atlas = fonts().atlas();
    // Relies on alignment values running row by row, three to a row: 5 gives column 2, row 1,
    // which is right and middle. Each index takes 0, half or all of the free space, so a layout 40
    // high in a rect of 100 starts 0, 30 or 60 down.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float top = rect.y + (rect.height - layout.size.y) * 0.5f * static_cast<float>(row);
    const auto image = atlas.image();
    for (const LaidGlyph& g : layout.glyphs) {
        // Each line is aligned by its own width, so g.line must be a valid index into lineWidths.
        const float lineWidth = layout.lineWidths[static_cast<std::size_t>(g.line)];
        const float left = rect.x + (rect.width - lineWidth) * 0.5f * static_cast<float>(column);
        const GlyphAtlas::Glyph& glyph = atlas.glyph(*g.font, g.codepoint, g.pixelSize);
        // A glyph without a visible area needs no quad. Positions come from the layout, so
        // skipping it does not shift the ones after it.
        if (glyph.width <= 0 || glyph.height <= 0) continue;
        // Whole pixels keep the glyphs sharp.
        const Vec2 at{std::round(left + g.x + glyph.offsetX), std::round(top + g.baseline + glyph.offsetY)};
        list.addQuad(at, {glyph.width, glyph.height}, tinted(g.color, tint), image, glyph.uv0, glyph.uv1);
    }
}

void Text::describe(TypeBuilder<Text>& type) {
    describeWidget(type);
    type.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .field("font", &Text::font)
        .operation("SetText", &Text::setText)
        .operation("AppendText", &Text::appendText)
        .operation("ClearText", &Text::clearText);
}

}  // namespace engine
