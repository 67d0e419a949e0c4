/*
 * Turns styled runs into positioned glyphs in three passes. The runs are first decoded into one
 * flat array of characters, each carrying its face, pixel size and colour, so a line can break
 * across runs. That array is cut into half-open index ranges, one per line, and each range is then
 * walked to place its glyphs on a shared baseline. Breaking and placing add kerning under the same
 * condition, which must stay so, or lines would be cut at widths other than those drawn.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {
namespace {

struct StyledChar {
    char32_t codepoint;
    const Font* font;
    int pixelSize;
    Color color;
};

bool isBreak(char32_t c) { return c == U' '; }

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A lead byte needs `extra` more bytes after it. With extra = 2 and only 2 bytes left, 2
        // <= 2 holds and the sequence counts as cut short, so the loop below never reads past the
        // end.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) {
            out.push_back(U'\uFFFD');  // broken sequence: one replacement, move on
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For E2 82 AC it leaves 2, then the
        // loop gives 0x82 and finally 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // After a bad continuation byte only the lead is skipped, so the next byte is decoded on
        // its own: C3 41 gives a replacement and then "A".
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

TextLayout layoutText(const std::vector<TextRun>& runs, const std::string& fontName, float unit, float maxWidth) {
    TextLayout out;
    FontLibrary& lib = fonts();
    std::vector<StyledChar> chars;
    const Font* baseFont = lib.font(fontName);
    int baseSize = 1;
    for (const TextRun& run : runs) {
        const Font* font = run.bold ? lib.boldFont(fontName) : baseFont;
        if (!font) continue;
        const int px = std::max(1, static_cast<int>(std::lround(run.size * unit)));
        if (chars.empty()) baseSize = px;
        for (char32_t c : decodeUtf8(run.text)) {
            if (c == U'\r') continue;
            chars.push_back({c == U'\t' ? U' ' : c, font, px, run.color});
        }
    }
    // Empty text with a base face goes on, and comes out as one empty line of normal height.
    if (!baseFont && chars.empty()) return out;

    auto advance = [&](std::size_t i, std::size_t lineStart) {
        const StyledChar& c = chars[i];
        float a = c.font->advance(c.codepoint, static_cast<float>(c.pixelSize));
        if (i > lineStart && chars[i - 1].font == c.font && chars[i - 1].pixelSize == c.pixelSize)
            a += c.font->kerning(chars[i - 1].codepoint, c.codepoint, static_cast<float>(c.pixelSize));
        return a;
    };

    // Break into lines [start, end).
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t lineStart = 0, lastSpace = SIZE_MAX;
    float x = 0;
    for (std::size_t j = 0; j < chars.size();) {
        if (chars[j].codepoint == U'\n') {
            lines.push_back({lineStart, j});
            lineStart = ++j;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float w = advance(j, lineStart);
        // A space never starts a wrap, so it may hang over the edge. `j > lineStart` puts at least
        // one character on each wrapped line; without it a box narrower than a glyph would loop
        // forever.
        if (maxWidth > 0 && x + w > maxWidth && j > lineStart && !isBreak(chars[j].codepoint)) {
            if (lastSpace != SIZE_MAX) {
                // The space at the break belongs to neither line. With advances of 10, no kerning
                // and a width of 50, "abc def" overflows at "e", so the lines are "abc" and "def",
                // and "d" is measured again.
                lines.push_back({lineStart, lastSpace});
                j = lastSpace + 1;
            } else {
                lines.push_back({lineStart, j});  // one word wider than the box: cut it
            }
            lineStart = j;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (isBreak(chars[j].codepoint)) lastSpace = j;
        x += w;
        ++j;
    }
    // Pushed even when empty, so "a\n" has two lines.
    lines.push_back({lineStart, chars.size()});

    float top = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto [start, end] = lines[l];
        float ascent = 0, height = 0;
        if (start == end && baseFont) {
            ascent = baseFont->ascent(static_cast<float>(baseSize));
            height = baseFont->lineHeight(static_cast<float>(baseSize));
        }
        for (std::size_t i = start; i < end; ++i) {
            const auto size = static_cast<float>(chars[i].pixelSize);
            // The tallest face on the line sets the baseline for all its glyphs, so mixed sizes
            // line up.
            ascent = std::max(ascent, chars[i].font->ascent(size));
            height = std::max(height, chars[i].font->lineHeight(size));
        }
        float pen = 0;
        for (std::size_t i = start; i < end; ++i) {
            const StyledChar& c = chars[i];
            if (i > start && chars[i - 1].font == c.font && chars[i - 1].pixelSize == c.pixelSize)
                pen += c.font->kerning(chars[i - 1].codepoint, c.codepoint, static_cast<float>(c.pixelSize));
            out.glyphs.push_back({c.codepoint, c.font, c.pixelSize, pen, top + ascent, c.color, static_cast<int>(l)});
            pen += c.font->advance(c.codepoint, static_cast<float>(c.pixelSize));
        }
        out.lineWidths.push_back(pen);
        out.size.x = std::max(out.size.x, pen);
        top += height;
    }
    out.size.y = top;
    return out;
}

}  // namespace engine
