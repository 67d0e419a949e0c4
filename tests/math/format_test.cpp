/*
 * Checks number and text formatting at three levels: one value with a digit pattern, one value in
 * its plain form, and a composite string whose numbered placeholders use both. Most tests run a
 * table of inputs and expected strings through a single call. Composite formatting takes its
 * arguments either as a list or as separate parameters, and both forms must agree. Input that
 * cannot be formatted comes back as plain text or as written.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The views point at string literals, which live as long as the program, so the table can hold
// them without copies.
struct PatternCase {
    FormatArg value;
    std::string_view pattern;
    std::string_view expected;
};

TEST(FormatNumber, DigitPatterns) {
    // In a pattern, 0 forces a digit and # shows one only if needed, so 0.5 gives ".5" with
    // "#.##". A second section after ";" serves negatives and a third serves zero, chosen after
    // rounding: 0.001 becomes 0.0 and prints "zero". LLONG_MIN is listed because its magnitude
    // does not fit in a signed 64-bit integer, and 1e20 because it exceeds even the unsigned
    // range.
    const PatternCase cases[] = {
        {7, "00", "07"},
        {123, "00", "123"},
        {0, "00", "00"},
        {-7, "000", "-007"},
        {5.5f, "0", "6"},      // halves away from zero
        {4.5f, "0", "5"},
        {-2.5, "0", "-3"},
        {-0.4, "0", "0"},      // rounds to zero: no minus sign
        {9.5f, "00", "10"},
        {59.6f, "00", "60"},
        {2.25, "0.0", "2.3"},
        {2.675f, "0.00", "2.68"},  // from the float's shown digits, not its binary value 2.67499995
        {1.005, "0.00", "1.01"},
        {0.999, "0.00", "1.00"},
        {3.14159, "#.##", "3.14"},
        {1.0, "#.##", "1"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {42, "#", "42"},
        {7, "0#", "07"},
        {1234567, "#,##0", "1,234,567"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0.256, "0%", "26%"},
        {-5, "0;(0)", "(5)"},
        {0.001, "0.0;-0.0;zero", "zero"},
        {5, "'x'0\\#", "x5#"},
        {12, "0-0", "1-2"},
        {1e20, "0", "100000000000000000000"},
        {LLONG_MIN, "0", "-9223372036854775808"},
        {ULLONG_MAX, "0", "18446744073709551615"},
        {3.14159, "F2", "3.14"},
        {2.5, "F0", "3"},
        {7, "D3", "007"},
        {1234.5, "N1", "1,234.5"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "NaN"},
        {-std::numeric_limits<float>::infinity(), "00", "-Infinity"},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << "pattern \"" << c.pattern << "\"";
    }
}

TEST(FormatNumber, PlainOverloadsAndPatternsThatDoNotApply) {
    EXPECT_EQ(formatNumber(7, "00"), "07");
    EXPECT_EQ(formatNumber(7u, "00"), "07");
    EXPECT_EQ(formatNumber(5.5, "0"), "6");
    EXPECT_EQ(formatNumber(5.5f, "0"), "6");
    // An empty pattern gives the plain form, and text ignores a digit pattern altogether.
    EXPECT_EQ(formatNumber(3, ""), "3");
    // D needs an integer and G is not supported: the plain form comes back instead.
    EXPECT_EQ(formatNumber(7.5f, "D3"), "7.5");
    EXPECT_EQ(formatNumber(7.5f, "G"), "7.5");
    EXPECT_EQ(formatNumber(FormatArg("abc"), "00"), "abc");
}

TEST(FormatPlain, NumbersReadTheWayALogShowsThem) {
    // A named local outlives the table below, so the text stays valid whether or not FormatArg
    // copies it.
    const std::string owned = "owned";
    struct Case { FormatArg value; std::string_view expected; };
    // Floats show up to 7 significant digits and doubles up to 15, which turns 0.1 + 0.2 into
    // "0.3". Very large and very small values switch to an exponent of at least two digits, while
    // 123456.7 and 0.0001 stay in plain notation.
    const Case cases[] = {
        {0.5f, "0.5"},
        {500.0f, "500"},
        {1.0f / 3.0f, "0.3333333"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.1f, "0.1"},
        {0.1 + 0.2, "0.3"},
        {59.6f, "59.6"},
        {-4.25f, "-4.25"},
        {123456.7f, "123456.7"},
        {100000.0f, "100000"},
        {12345678.0f, "1.234568E+07"},
        {1e10f, "1E+10"},
        {1.5e-7f, "1.5E-07"},
        {0.0001f, "0.0001"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-42, "-42"},
        {true, "True"},
        {false, "False"},
        {"text", "text"},
        {owned, "owned"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatPlain(c.value), c.expected);
}

TEST(FormatComposite, ClockAndCounterFormats) {
    struct Case { std::string_view format; std::vector<FormatArg> args; std::string_view expected; };
    // A number after the comma is a minimum width: 5 pads 42 on the left and -5 pads it on the
    // right. The minus sign does not count towards the digits, so -5 with "00" gives "-05".
    const Case cases[] = {
        {"{0:0}:{1:00}", {3.0f, 5.5f}, "3:06"},
        {"{0:0}:{1:00}", {0.0f, 0.0f}, "0:00"},
        {"{0:0}:{1:00}", {12.0f, 59.4f}, "12:59"},
        {"{0:0}:{1:00}", {0.0f, 59.6f}, "0:60"},  // the seconds round on their own
        {"{0:00}:{1:00}", {2.0f, 5.0f}, "02:05"},
        {"{0:00}:{1:00}", {100.0f, 0.0f}, "100:00"},
        {"{0:00}:{1:00}", {-1.0f, -5.0f}, "-01:-05"},
        {"Saving Easy Level with {0}", {4}, "Saving Easy Level with 4"},
        {"Zombie distance from explosion is : {0} ", {3.25f}, "Zombie distance from explosion is : 3.25 "},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0,5}|{0,-5}|", {42}, "   42|42   |"},
        {"{0,6:0.0}", {2.25}, "   2.3"},
        {"{0:00}", {"text"}, "text"},
        {"", {1}, ""},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const Case& c : cases) {
        // The explicit span selects the list form; the format is printed on failure to tell the
        // rows apart.
        EXPECT_EQ(formatComposite(c.format, std::span<const FormatArg>(c.args)), c.expected) << c.format;
    }
}

TEST(FormatComposite, BracesAndBadPlaceholdersStayAsWritten) {
    struct Case { std::string_view format; std::string_view expected; };
    // Doubled braces stand for one literal brace, so "{{{0}}}" reads as a brace, the value 7 and a
    // brace. After a bad opening brace, scanning goes on, which is why the {0} inside "{a{0}" is
    // still filled in.
    const Case cases[] = {
        {"{{{0}}}", "{7}"},
        {"{{0}}", "{0}"},
        {"{2}", "{2}"},              // missing argument
        {"{x}", "{x}"},
        {"{-1}", "{-1}"},
        {"{}", "{}"},
        {"{0", "{0"},                // never closed
        {"a}b", "a}b"},              // lone closing brace
        {"{a{0}", "{a7"},
        {"{0:D2}", "07"},
        {"{1:D2}", "{1:D2}"},        // D on a float
        {"{0,99999}", "{0,99999}"},  // absurd width
        {"{0,x}", "{0,x}"},
        {"{99999999999999999999}", "{99999999999999999999}"},
    };
    // Every row gets the same two arguments, the integer 7 at index 0 and the float 1.5 at index
    // 1, so index 2 is missing.
    for (const Case& c : cases) EXPECT_EQ(formatComposite(c.format, {7, 1.5f}), c.expected) << c.format;
}

TEST(FormatComposite, VariadicFormMatchesTheListForm) {
    EXPECT_EQ(formatComposite("{0:0}:{1:00}", 3.0f, 5.5f), "3:06");
    EXPECT_EQ(formatComposite("Total Quests: {0}", 12), "Total Quests: 12");
    EXPECT_EQ(formatComposite("{0} {1} {2}", std::string("s"), true, 2.5), "s True 2.5");
    EXPECT_EQ(formatComposite("plain"), "plain");
}

}  // namespace
}  // namespace engine
