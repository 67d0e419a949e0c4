/*
 * Splits marked-up text into runs of one style each. parseRichText looks for a bracketed body,
 * emits the text before it in the current style and passes the body to Parser::apply, which either
 * changes the style or rejects it. Opening tags save the style they replace in a list, where a
 * closing tag finds its match. Rejected bodies are emitted later as ordinary text.
 */
#include "engine/ui/rich_text.h"

#include <charconv>

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Matches the exact lower-case name and leaves out untouched when none fits.
bool namedColor(std::string_view name, Color& out) {
    static constexpr std::pair<std::string_view, Color> names[] = {
        {"red", Color::red}, {"green", Color::green}, {"blue", Color::blue},
        {"white", Color::white}, {"black", Color::black}, {"yellow", Color::yellow},
    };
    for (const auto& [n, c] : names)
        if (n == name) return out = c, true;
    return false;
}

enum class Tag { Color, Bold, Size };

struct Parser {
    std::vector<TextRun> runs;
    std::vector<std::pair<Tag, TextRun>> open;  // each tag with the style it replaced
    TextRun style;

    void emit(std::string_view text) {
        if (text.empty()) return;
        // Text in an unchanged style joins the previous run, so a rejected tag does not split the
        // text around it.
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().size == style.size)
            runs.back().text += text;
        else
            runs.push_back({std::string(text), style.color, style.bold, style.size});
    }

    // Applies a tag body such as "b", "/size", "color=#ff0000"; false when it is not one.
    bool apply(std::string_view body) {
        if (!body.empty() && body.front() == '/') {
            const std::string_view name = body.substr(1);
            // Size is only a provisional answer for other names; the next line rejects those
            // before tag is used.
            const Tag tag = name == "color" ? Tag::Color : name == "b" ? Tag::Bold : Tag::Size;
            if (name != "color" && name != "b" && name != "size") return false;
            // The search runs from the newest entry, so nested tags of one kind close innermost
            // first. Tags of other kinds opened later are passed over and stay open: in
            // "<b><color=red>x</b>y", y is no longer bold but still red.
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                if (it->first == tag) {
                    restore(tag, it->second);
                    // A reverse iterator's base() points one past its element, hence the
                    // std::next. The erase must follow restore, which reads the saved style from
                    // that element.
                    open.erase(std::next(it).base());
                    return true;
                }
            return false;
        }
        if (body == "b") {
            open.push_back({Tag::Bold, style});
            style.bold = true;
            return true;
        }
        if (body.starts_with("color=")) {
            Color c;
            std::string_view value = body.substr(6);
            // Quotes are optional; the length check keeps a single quote from counting as both the
            // opening and the closing one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            // Nothing is pushed or changed until the value has parsed, so returning false leaves
            // the parser as it was.
            if (!parseHexColor(value, c) && !namedColor(value, c)) return false;
            open.push_back({Tag::Color, style});
            style.color = c;
            return true;
        }
        if (body.starts_with("size=")) {
            const std::string_view value = body.substr(5);
            float size = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The end check refuses trailing characters, so "12px" is rejected although 12 was
            // read.
            if (ec != std::errc() || end != value.data() + value.size() || size <= 0) return false;
            open.push_back({Tag::Size, style});
            style.size = size;
            return true;
        }
        return false;
    }

    // Undoes only what the tag changed, so overlapping tags behave.
    void restore(Tag tag, const TextRun& before) {
        if (tag == Tag::Color) style.color = before.color;
        if (tag == Tag::Bold) style.bold = before.bold;
        if (tag == Tag::Size) style.size = before.size;
    }
};

}  // namespace

bool parseHexColor(std::string_view text, Color& out) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {0, 0, 0, 1};
    // Takes two digits per step. Seven characters fill three channels and leave alpha at 1:
    // "#ff8000" gives 1, about 0.502, 0 and 1. out is written only after every digit has passed.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]), lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<TextRun> parseRichText(std::string_view source, const TextRun& base) {
    Parser p;
    p.style = base;
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < source.size()) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = source.find('>', i);
        // Without a closing bracket no further tag is possible; the rest goes out through the last
        // emit.
        if (close == std::string_view::npos) break;
        // Text before the tag keeps the style it was written in; a failed tag stays literal.
        p.emit(source.substr(textStart, i - textStart));
        textStart = i;
        if (p.apply(source.substr(i + 1, close - i - 1))) {
            textStart = close + 1;
            i = close + 1;
        } else {
            // Steps over the bracket alone, so a tag inside the rejected stretch is still found:
            // "a<<b>c" gives "a<" in the base style and "c" in bold.
            ++i;
        }
    }
    p.emit(source.substr(textStart));
    return p.runs;
}

}  // namespace engine
