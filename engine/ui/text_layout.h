#pragma once
// Lays styled runs out in lines: word wrap at a width, explicit line breaks, kerning. Sizes
// are in screen pixels; runs give theirs in reference pixels, multiplied by `unit`.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Font;

struct LaidGlyph {
    char32_t codepoint;
    const Font* font;
    int pixelSize;
    float x;         // pen position from the line's left
    float baseline;  // from the top of the text
    Color color;
    int line;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<float> lineWidths;
    Vec2 size;  // widest line, total height
};

// maxWidth <= 0 lays out without wrapping. Runs whose face cannot be loaded lay out as nothing.
TextLayout layoutText(const std::vector<TextRun>& runs, const std::string& fontName, float unit, float maxWidth);

std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
