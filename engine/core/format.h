#pragma once
// Numbers as the game's texts show them: plain forms, digit patterns ("0", "00", "0.0", "#.##") and
// composite formats ("{0:0}:{1:00}"). Nothing here reads the locale: the decimal point is always '.'.
//
// Plain form (formatPlain and "{0}"): integers in decimal; floats with 7 significant digits and
// doubles with 15, trailing zeros dropped (1.0f/3 -> "0.3333333", 0.5 -> "0.5", 500 -> "500"),
// switching to "1.5E+20" style below 1e-5 or at and above 1e7 (floats) / 1e15 (doubles); -0 reads "0";
// "NaN", "Infinity", "-Infinity"; bools "True" / "False"; text as it is.
//
// Digit patterns: '0' is a digit that is always shown (padding with zeros), '#' a digit shown only
// when significant; the first '.' is the decimal point, shown only when fraction digits follow; a ','
// between integer placeholders groups thousands; '%' multiplies by 100; '\x' and '...' / "..." are
// literal; any other character is copied. Up to three sections "positive;negative;zero". The last
// shown digit rounds halves away from zero (2.5 -> "3", -2.5 -> "-3"), working from the value's
// plain-form digits so a float reading 2.675 gives "2.68". A value that rounds to zero has no minus
// sign. Note "#" on 0 shows nothing at all, as such patterns do. Exponent patterns are not supported.
// Also accepted: F<n> (fixed, default 2), N<n> (grouped fixed), D<n> (zero-padded integer, integers
// only), P<n> (percent); unsupported letters give the plain form.
//
// Composite formats: "{index[,width][:pattern]}" with literal text around; "{{" and "}}" are braces.
// A placeholder that is malformed, names a missing argument or a pattern its argument cannot take is
// left in the output exactly as written. Width pads with spaces (negative: on the right), up to 1000.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One argument of a format call. Text is held by view, so build these in the call itself (as the
// initializer list and variadic forms do), never keep one past the string it came from.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text };

    FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}
    template <std::signed_integral T>
    FormatArg(T value) : kind_(Kind::Signed), signed_(value) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T value) : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(float value) : kind_(Kind::Float), double_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text) : kind_(Kind::Text), text_(text != nullptr ? text : "") {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    // A char is ambiguous (letter or small number): pass a string_view or an int.
    FormatArg(char) = delete;

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ != Kind::Bool && kind_ != Kind::Text; }
    long long signedValue() const { return signed_; }
    unsigned long long unsignedValue() const { return unsigned_; }
    double floatingValue() const { return double_; }
    bool boolValue() const { return bool_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    union {
        long long signed_;
        unsigned long long unsigned_;
        double double_;
        bool bool_;
    };
    std::string_view text_;
};

std::string formatPlain(const FormatArg& value);

// Applies a digit pattern; text and bools come out in their plain form.
std::string formatNumber(const FormatArg& value, std::string_view pattern);
inline std::string formatNumber(double value, std::string_view pattern) { return formatNumber(FormatArg(value), pattern); }
inline std::string formatNumber(float value, std::string_view pattern) { return formatNumber(FormatArg(value), pattern); }
template <std::integral T>
std::string formatNumber(T value, std::string_view pattern) {
    return formatNumber(FormatArg(value), pattern);
}

std::string formatComposite(std::string_view format, std::span<const FormatArg> args);
std::string formatComposite(std::string_view format, std::initializer_list<FormatArg> args);
template <class... Args>
std::string formatComposite(std::string_view format, const Args&... args) {
    return formatComposite(format, std::initializer_list<FormatArg>{FormatArg(args)...});
}

}  // namespace engine
