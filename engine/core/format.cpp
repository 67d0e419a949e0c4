/*
 * Turns numbers, booleans and text into strings: plainly, by a digit pattern, or inside a text
 * with {index,width:pattern} placeholders. formatComposite parses each placeholder and calls
 * tryFormat, which formatNumber also uses; a finite number with a pattern then goes through
 * toDecimal, roundTo and renderSection, and standard letters such as F2 are first rewritten as
 * digit patterns. Rounding to a pattern works on decimal digits, not on binary floating point, so
 * halves behave as they read. When a pattern cannot be applied, tryFormat returns nullopt and the
 * callers differ: formatNumber falls back to the plain form, formatComposite leaves the
 * placeholder as written.
 */
#include "engine/core/format.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {
namespace {

// A number as decimal digits: value = 0.digits x 10^pointPos, i.e. pointPos digits sit before the
// point (pointPos <= 0 means zeros follow the point first). No leading or trailing zeros are kept;
// empty digits mean zero.
struct Decimal {
    bool negative = false;
    // 12.5 is "125" with pointPos 2, 0.05 is "5" with pointPos -1, and 1200 is "12" with pointPos
    // 4.
    std::string digits;
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }
};

// Dropping a leading zero also lowers pointPos by one, so the value is unchanged: "0012" with
// pointPos 4 becomes "12" with pointPos 2. Trailing zeros carry no value and go without a shift.
void trimZeros(Decimal& number) {
    std::size_t lead = 0;
    while (lead < number.digits.size() && number.digits[lead] == '0') ++lead;
    number.digits.erase(0, lead);
    number.pointPos -= static_cast<int>(lead);
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    // Zero gets one form, empty digits with pointPos 0, whatever position it had.
    if (number.digits.empty()) number.pointPos = 0;
}

Decimal decimalFromUnsigned(unsigned long long magnitude, bool negative) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    Decimal number{negative, std::string(buffer, end), static_cast<int>(end - buffer)};
    trimZeros(number);
    return number;
}

// Finite values only. significantDigits 0 means the shortest form that reads back the same.
Decimal decimalFromFloating(double value, int significantDigits) {
    // The value is printed in scientific form and taken apart again: 1234.5 at 7 digits prints as
    // 1.234500e+03, whose digits 1234500 with pointPos 4 are trimmed to 12345.
    char buffer[64];
    const auto result = significantDigits > 0
        ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                        significantDigits - 1)
        : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t exponentAt = text.find('e');
    Decimal number;
    number.negative = std::signbit(value);
    for (const char c : text.substr(0, exponentAt)) {
        if (c != '.') number.digits.push_back(c);
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(exponentAt + 1);
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over.
    const char* first = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(first, exponentText.data() + exponentText.size(), exponent);
    // Scientific form has one digit before its point and Decimal has none, hence the extra one.
    number.pointPos = exponent + 1;
    trimZeros(number);
    // Minus zero loses its sign here, so it prints as 0.
    if (number.isZero()) number.negative = false;
    return number;
}

// Significant digits kept for each type before a pattern is applied. They hide binary noise: 0.1 +
// 0.2 as a double prints as 0.3, since the stray digit falls beyond the fifteenth.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// Must run before a floating value becomes a Decimal, which has no form for NaN or infinity: their
// text has no exponent to split at.
std::optional<std::string> nonFiniteText(const FormatArg& value) {
    if (value.kind() != FormatArg::Kind::Float && value.kind() != FormatArg::Kind::Double) return std::nullopt;
    const double v = value.floatingValue();
    if (std::isnan(v)) return std::string("NaN");
    if (std::isinf(v)) return std::string(v < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

// Numbers only, and finite.
Decimal toDecimal(const FormatArg& value) {
    switch (value.kind()) {
        case FormatArg::Kind::Signed: {
            const long long v = value.signedValue();
            // Negating as unsigned avoids signed overflow for the lowest long long, whose
            // magnitude 9223372036854775808 fits only the unsigned type.
            const unsigned long long magnitude =
                v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            return decimalFromUnsigned(magnitude, v < 0);
        }
        case FormatArg::Kind::Unsigned: return decimalFromUnsigned(value.unsignedValue(), false);
        case FormatArg::Kind::Float: return decimalFromFloating(value.floatingValue(), kFloatDigits);
        default: return decimalFromFloating(value.floatingValue(), kDoubleDigits);
    }
}

// Rounds to fractionDigits places after the point, halves away from zero.
void roundTo(Decimal& number, int fractionDigits) {
    // keep counts the digits that survive. 9.96 to one place has digits 996 and pointPos 1, so
    // keep is 2; the 6 rounds up, 99 carries to 00, a 1 goes in front and pointPos grows to 2,
    // giving 10.
    const int keep = number.pointPos + fractionDigits;
    if (keep >= static_cast<int>(number.digits.size())) return;
    // Below zero, even the first digit lies at least two places past the last kept one, so the
    // value rounds to zero, as 0.004 does to one place.
    if (keep < 0) {
        number.digits.clear();
    } else {
        // When keep is 0 the first digit alone decides: 0.5 to no places empties the digits, then
        // the carry inserts a 1 and gives 1.
        const bool roundUp = number.digits[static_cast<std::size_t>(keep)] >= '5';
        number.digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int at = keep - 1;
            while (at >= 0 && number.digits[static_cast<std::size_t>(at)] == '9') {
                number.digits[static_cast<std::size_t>(at)] = '0';
                --at;
            }
            if (at >= 0) {
                ++number.digits[static_cast<std::size_t>(at)];
            } else {
                number.digits.insert(number.digits.begin(), '1');
                ++number.pointPos;
            }
        }
    }
    trimZeros(number);
    // A small negative that rounds away loses its minus, so -0.004 at two places shows 0.00 and
    // not -0.00.
    if (number.isZero()) number.negative = false;
}

// Pads with zeros up to the point: digits 12 with pointPos 4 give 1200. A value below 1 gives an
// empty string, and the caller decides whether to show a 0.
std::string integerDigits(const Decimal& number) {
    if (number.pointPos <= 0) return {};
    std::string out = number.digits.substr(0, static_cast<std::size_t>(number.pointPos));
    out.append(static_cast<std::size_t>(number.pointPos) - out.size(), '0');
    return out;
}

std::string fractionDigits(const Decimal& number, int count) {
    std::string out;
    for (int j = 0; j < count; ++j) {
        // The index may fall before or after the stored digits; both read as 0, so for two places
        // 0.05 gives 05 and 12.5 gives 50.
        const int index = number.pointPos + j;
        const bool inside = index >= 0 && index < static_cast<int>(number.digits.size());
        out.push_back(inside ? number.digits[static_cast<std::size_t>(index)] : '0');
    }
    return out;
}

// ---- plain form ----

std::string plainFloating(const FormatArg& value, int significantDigits) {
    if (auto special = nonFiniteText(value)) return *special;
    const Decimal number = decimalFromFloating(value.floatingValue(), significantDigits);
    if (number.isZero()) return "0";
    std::string out = number.negative ? "-" : "";
    const int exponent = number.pointPos - 1;
    // Scientific form takes over once the integer part would need more digits than are
    // significant, and for very small magnitudes: 12345678 as a float prints as 1.234568E+07.
    if (exponent >= significantDigits || exponent < -5) {
        out += number.digits.front();
        if (number.digits.size() > 1) out += "." + number.digits.substr(1);
        const int magnitude = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    const std::string whole = integerDigits(number);
    out += whole.empty() ? "0" : whole;
    // Places needed after the point, counting zeros that follow it: 0.05 has one digit and
    // pointPos -1, so two places.
    const int fractionCount = static_cast<int>(number.digits.size()) - number.pointPos;
    if (fractionCount > 0) out += "." + fractionDigits(number, fractionCount);
    return out;
}

// ---- digit patterns ----

enum class TokenKind { Zero, Hash, Point, Comma, Percent, Literal };

struct Token {
    TokenKind kind;
    std::string text;  // literals only
};

// Characters without a meaning of their own become literals, and neighbouring literals are merged
// into one token. Quotes and backslashes make a special character literal; a backslash at the very
// end is dropped.
std::vector<Token> tokenize(std::string_view section) {
    std::vector<Token> tokens;
    bool seenPoint = false;
    auto literal = [&tokens](std::string_view text) {
        if (!tokens.empty() && tokens.back().kind == TokenKind::Literal) {
            tokens.back().text += text;
        } else {
            tokens.push_back({TokenKind::Literal, std::string(text)});
        }
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '0': tokens.push_back({TokenKind::Zero, {}}); break;
            case '#': tokens.push_back({TokenKind::Hash, {}}); break;
            case ',': tokens.push_back({TokenKind::Comma, {}}); break;
            case '%': tokens.push_back({TokenKind::Percent, {}}); break;
            case '.':
                // Only the first point is the decimal point; later ones are dropped.
                if (!seenPoint) tokens.push_back({TokenKind::Point, {}});
                seenPoint = true;
                break;
            case '\\':
                if (i + 1 < section.size()) literal(section.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                const std::size_t close = section.find(c, i + 1);
                // An unclosed quote runs to the end of the section.
                const std::size_t end = close == std::string_view::npos ? section.size() : close;
                literal(section.substr(i + 1, end - i - 1));
                // Stops on the closing quote, which the loop's own step then passes.
                i = end;
                break;
            }
            default: literal(section.substr(i, 1)); break;
        }
    }
    return tokens;
}

// Splits on ';' outside quotes and escapes.
std::vector<std::string_view> splitSections(std::string_view pattern) {
    // The views point into pattern, so it must outlive them. There is at least one section, and a
    // section may be empty.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            // Skips the escaped character, so an escaped semicolon or quote has no effect here.
            // Inside quotes a backslash is ordinary, as it is in tokenize.
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

// For "#,##0.0#" this holds 4 integer placeholders, at least 1 integer digit, 2 fraction
// placeholders, at least 1 fraction digit, and grouping on.
struct SectionLayout {
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;
    int fractionPlaceholders = 0;
    int minFractionDigits = 0;
    int percents = 0;
    bool grouping = false;
};

SectionLayout layoutOf(const std::vector<Token>& tokens) {
    SectionLayout layout;
    bool inFraction = false;
    int firstZero = -1;
    bool commaAfterDigit = false;
    for (const Token& token : tokens) {
        switch (token.kind) {
            case TokenKind::Point: inFraction = true; break;
            case TokenKind::Percent: ++layout.percents; break;
            case TokenKind::Comma:
                // A comma groups only between two integer placeholders; one before the first or
                // after the last has no effect.
                if (!inFraction && layout.integerPlaceholders > 0) commaAfterDigit = true;
                break;
            case TokenKind::Zero:
            case TokenKind::Hash:
                if (inFraction) {
                    ++layout.fractionPlaceholders;
                    // The last 0 sets the minimum, so ".0#0" shows all three places.
                    if (token.kind == TokenKind::Zero) layout.minFractionDigits = layout.fractionPlaceholders;
                } else {
                    if (token.kind == TokenKind::Zero && firstZero < 0) firstZero = layout.integerPlaceholders;
                    if (commaAfterDigit) layout.grouping = true;
                    ++layout.integerPlaceholders;
                }
                break;
            case TokenKind::Literal: break;
        }
    }
    // Each place from the first 0 rightwards must show a digit: "#0##" has firstZero 1 of 4
    // placeholders, so at least 3 digits.
    if (firstZero >= 0) layout.minIntegerDigits = layout.integerPlaceholders - firstZero;
    return layout;
}

// Commas are placed by distance from the right end of the whole string, so digits can be passed in
// pieces: in 1234567 the 1 has position 6 and the 4 has position 3, and each gets a comma after
// it.
void appendGrouped(std::string& out, const std::string& digits, std::size_t from, std::size_t to, bool grouping) {
    for (std::size_t i = from; i < to; ++i) {
        out += digits[i];
        const std::size_t position = digits.size() - 1 - i;  // from the right, 0 = units
        if (grouping && position > 0 && position % 3 == 0) out += ',';
    }
}

// The number is already rounded for this section; `withSign` adds '-' for negatives.
std::string renderSection(const std::vector<Token>& tokens, const SectionLayout& layout, const Decimal& number,
                          bool withSign) {
    std::string whole = integerDigits(number);
    // Pads on the left for 0 placeholders: 5 under "000" becomes 005.
    if (static_cast<int>(whole.size()) < layout.minIntegerDigits) {
        whole.insert(0, static_cast<std::size_t>(layout.minIntegerDigits) - whole.size(), '0');
    }
    // Starts with one digit per placeholder, then drops the trailing zeros that only # asked for:
    // 1.5 under "0.0##" goes from 500 to 5.
    std::string fraction = fractionDigits(number, layout.fractionPlaceholders);
    while (static_cast<int>(fraction.size()) > layout.minFractionDigits && fraction.back() == '0') fraction.pop_back();

    std::string out = withSign && number.negative ? "-" : "";
    int integerIndex = 0;
    int fractionIndex = 0;
    bool inFraction = false;
    for (const Token& token : tokens) {
        switch (token.kind) {
            case TokenKind::Literal: out += token.text; break;
            case TokenKind::Percent: out += '%'; break;
            case TokenKind::Comma: break;
            case TokenKind::Point:
                inFraction = true;
                // With no integer placeholders the integer digits still show, just before the point.
                if (layout.integerPlaceholders == 0) appendGrouped(out, whole, 0, whole.size(), false);
                // The point shows only with fraction digits, so 3 under "0.##" gives a bare 3.
                if (!fraction.empty()) out += '.';
                break;
            case TokenKind::Zero:
            case TokenKind::Hash: {
                if (inFraction) {
                    if (fractionIndex < static_cast<int>(fraction.size())) {
                        out += fraction[static_cast<std::size_t>(fractionIndex)];
                    }
                    ++fractionIndex;
                    break;
                }
                // For 12345 under "000" the first position is 2 with 5 digits available, so take
                // is 3 and 123 goes out at once; the next two placeholders add 4 and 5. A
                // placeholder left of the number's first digit prints nothing, as the first two of
                // "##0" do for 5.
                const int position = layout.integerPlaceholders - 1 - integerIndex;  // from the right
                const int available = static_cast<int>(whole.size());
                if (integerIndex == 0) {
                    // The first placeholder also takes every digit beyond the pattern's width.
                    const int take = available - position;
                    if (take > 0) appendGrouped(out, whole, 0, static_cast<std::size_t>(take), layout.grouping);
                } else if (position < available) {
                    const auto at = static_cast<std::size_t>(available - 1 - position);
                    appendGrouped(out, whole, at, at + 1, layout.grouping);
                }
                ++integerIndex;
                break;
            }
        }
    }
    return out;
}

// Custom digit pattern; the value is a finite number.
std::string applyPattern(const FormatArg& value, std::string_view pattern) {
    const std::vector<std::string_view> sections = splitSections(pattern);
    Decimal number = toDecimal(value);
    const bool negative = number.negative;

    std::size_t chosen = 0;
    bool withSign = true;
    // A second section replaces the minus sign: -5 under "0;(0)" gives (5). An empty one is
    // ignored, and the first section is used with its sign.
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        chosen = 1;
        withSign = false;
    }
    std::vector<Token> tokens = tokenize(sections[chosen]);
    SectionLayout layout = layoutOf(tokens);
    number.pointPos += 2 * layout.percents;
    // Rounding comes after the percent shift, so 0.256 under "0%" becomes 25.6 and then 26%.
    roundTo(number, layout.fractionPlaceholders);

    // Tested after rounding, so 0.001 under "0.0;-0.0;none" shows none.
    if (number.isZero() && sections.size() >= 3 && !sections[2].empty()) {
        tokens = tokenize(sections[2]);
        layout = layoutOf(tokens);
        withSign = false;
    }
    return renderSection(tokens, layout, number, withSign);
}

// "F2", "N0", "D3", "P1": a letter and at most two digits.
bool isStandardPattern(std::string_view pattern) {
    if (pattern.empty() || pattern.size() > 3) return false;
    const char letter = pattern[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
    for (const char c : pattern.substr(1)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The digit pattern a standard letter stands for; nullopt when unsupported for this value.
std::optional<std::string> standardAsPattern(const FormatArg& value, std::string_view pattern) {
    // Clearing bit 0x20 upper-cases an ASCII letter; isStandardPattern has already ruled out other
    // characters.
    const char letter = static_cast<char>(pattern[0] & ~0x20);  // upper case
    const bool hasCount = pattern.size() > 1;
    int count = 0;
    for (const char c : pattern.substr(1)) count = count * 10 + (c - '0');
    auto decimals = [](int n) { return n > 0 ? "." + std::string(static_cast<std::size_t>(n), '0') : std::string(); };
    switch (letter) {
        case 'F': return "0" + decimals(hasCount ? count : 2);
        // 1234.5 under N2 becomes "#,##0.00" and gives 1,234.50.
        case 'N': return "#,##0" + decimals(hasCount ? count : 2);
        case 'P': return "0" + decimals(hasCount ? count : 2) + "%";
        // The count is a minimum number of digits, for integer kinds only: 7 under D3 gives 007,
        // while a floating value is refused.
        case 'D':
            if (value.kind() != FormatArg::Kind::Signed && value.kind() != FormatArg::Kind::Unsigned) return std::nullopt;
            return std::string(static_cast<std::size_t>(count > 0 ? count : 1), '0');
        default: return std::nullopt;
    }
}

// nullopt when the pattern cannot be applied to this value.
std::optional<std::string> tryFormat(const FormatArg& value, std::string_view pattern) {
    // A value that is not a number ignores its pattern.
    if (pattern.empty() || !value.isNumber()) return formatPlain(value);
    if (auto special = nonFiniteText(value)) return special;
    // A letter with up to two digits is taken as standard even when the letter is unsupported, so
    // such a pattern is refused and not read as literal text.
    if (isStandardPattern(pattern)) {
        const std::optional<std::string> custom = standardAsPattern(value, pattern);
        if (!custom) return std::nullopt;
        return applyPattern(value, *custom);
    }
    return applyPattern(value, pattern);
}

// ---- composite ----

struct Placeholder {
    std::size_t index = 0;
    // Positive pads on the left, negative pads on the right, and 0 adds nothing.
    int width = 0;
    std::string_view pattern;
};

bool parseUnsigned(std::string_view text, std::size_t limit, std::size_t& out) {
    if (text.empty()) return false;
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::size_t>(c - '0');
        // Checked after each digit, so a long run of digits stops before value can overflow.
        if (value > limit) return false;
    }
    out = value;
    return true;
}

constexpr std::size_t kMaxWidth = 1000;
constexpr std::size_t kMaxIndex = 1000000;

std::optional<Placeholder> parsePlaceholder(std::string_view inside) {
    Placeholder placeholder;
    // The first colon ends the head, and the comma is searched for only before it, so the comma in
    // {0:#,##0} belongs to the pattern. The text 0,-8:F2 gives index 0, width -8 and pattern F2.
    const std::size_t colon = inside.find(':');
    const std::string_view head = inside.substr(0, colon);
    if (colon != std::string_view::npos) placeholder.pattern = inside.substr(colon + 1);
    const std::size_t comma = head.find(',');
    if (!parseUnsigned(head.substr(0, comma), kMaxIndex, placeholder.index)) return std::nullopt;
    if (comma != std::string_view::npos) {
        std::string_view widthText = head.substr(comma + 1);
        const bool left = !widthText.empty() && widthText.front() == '-';
        if (left) widthText.remove_prefix(1);
        std::size_t width = 0;
        // Spaces are refused like other non-digits, so {0, 5} is not a placeholder.
        if (!parseUnsigned(widthText, kMaxWidth, width)) return std::nullopt;
        placeholder.width = left ? -static_cast<int>(width) : static_cast<int>(width);
    }
    return placeholder;
}

// The width is a minimum: longer text is added whole.
void appendPadded(std::string& out, const std::string& text, int width) {
    const std::size_t target = static_cast<std::size_t>(width < 0 ? -width : width);
    const std::size_t padding = text.size() < target ? target - text.size() : 0;
    if (width > 0) out.append(padding, ' ');
    out += text;
    if (width < 0) out.append(padding, ' ');
}

}  // namespace

std::string formatPlain(const FormatArg& value) {
    switch (value.kind()) {
        case FormatArg::Kind::Signed: return std::to_string(value.signedValue());
        case FormatArg::Kind::Unsigned: return std::to_string(value.unsignedValue());
        case FormatArg::Kind::Float: return plainFloating(value, kFloatDigits);
        case FormatArg::Kind::Double: return plainFloating(value, kDoubleDigits);
        case FormatArg::Kind::Bool: return value.boolValue() ? "True" : "False";
        case FormatArg::Kind::Text: return std::string(value.text());
    }
    return {};
}

// A refused pattern still gives text: 1.5 with D2 comes out as 1.5.
std::string formatNumber(const FormatArg& value, std::string_view pattern) {
    std::optional<std::string> text = tryFormat(value, pattern);
    return text ? std::move(*text) : formatPlain(value);
}

std::string formatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    // A guess at the final length that saves reallocations; the result does not depend on it.
    out.reserve(format.size() + 8 * args.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if (c == '}') {
            out += '}';  // "}}" is one brace; a lone one stays as written
            i += doubled ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (doubled) {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        const std::size_t reopen = format.find('{', i + 1);
        // With no later opening brace reopen is npos, the largest value, so the second test is
        // false. In "{a{0}" the first brace is copied as text and {0} is still filled in.
        if (close == std::string_view::npos || reopen < close) {
            out += '{';  // never closed before the next one opens: literal
            ++i;
            continue;
        }
        const std::string_view written = format.substr(i, close - i + 1);
        const std::optional<Placeholder> placeholder = parsePlaceholder(format.substr(i + 1, close - i - 1));
        std::optional<std::string> text;
        if (placeholder && placeholder->index < args.size()) text = tryFormat(args[placeholder->index], placeholder->pattern);
        if (text) {
            appendPadded(out, *text, placeholder->width);
        } else {
            // A malformed placeholder, an index past the arguments or a refused pattern stays
            // visible in the output.
            out += written;
        }
        i = close + 1;
    }
    return out;
}

std::string formatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    // The list's array lives until the call ends, which is long enough because the result owns its
    // text.
    return formatComposite(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace engine
