#pragma once
// Rich text: <color=#rrggbb> or <color=#rrggbbaa> (also a few names: red, green, blue, white,
// black, yellow), <b>, <size=n>, each closed by its </tag>. Anything else, a closing tag with
// nothing open, or a malformed tag stays as written. Unclosed tags run to the end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    float size = 0;  // reference pixels per em
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> parseRichText(std::string_view source, const TextRun& base);

// "#rrggbb" or "#rrggbbaa"; false when it is neither.
bool parseHexColor(std::string_view text, Color& out);

}  // namespace engine
