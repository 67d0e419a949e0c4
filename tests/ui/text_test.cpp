// Rich-text tags become styled runs; text measures, wraps and draws from the DejaVu faces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::Color;
using engine::TextRun;

// The style in force outside any tag: white, not bold, size 20. Cases repeat these values for each
// part of a run that no tag changes.
const TextRun kBase{{}, Color::white, false, 20};

struct RichCase {
    const char* name;
    const char* source;
    std::vector<TextRun> expected;
};
void PrintTo(const RichCase& c, std::ostream* out) { *out << c.name; }

class RichText : public testing::TestWithParam<RichCase> {};

// Compares the whole list of runs, so a wrong split, order or style fails as much as wrong text.
TEST_P(RichText, ParsesIntoRuns) {
    const RichCase& c = GetParam();
    EXPECT_EQ(engine::parseRichText(c.source, kBase), c.expected);
}

const Color kRed{1, 0, 0, 1};
// Alpha 80 in hexadecimal is 128, and colour channels are stored as fractions of 255.
const Color kHalfGreen{0, 1, 0, 128.0f / 255.0f};

// A closing tag undoes only its own kind: in the overlapping case </b> ends the bold but the size
// stays 30 for "y". A tag that is unknown, malformed or never opened is kept as ordinary text, and
// so is the closing tag of a rejected one, which leaves a single run such as
// "<color=#ff00>x</color>". Tags with nothing between them give no run at all.
const RichCase richCases[] = {
    {"Plain", "Health : 100", {{"Health : 100", Color::white, false, 20}}},
    {"Colour", "a<color=#ff0000>b</color>c",
     {{"a", Color::white, false, 20}, {"b", kRed, false, 20}, {"c", Color::white, false, 20}}},
    {"ColourWithAlphaAndName", "<color=#00ff0080>x</color><color=red>y</color>",
     {{"x", kHalfGreen, false, 20}, {"y", kRed, false, 20}}},
    {"BoldAndSize", "<b>Go</b> <size=40>big</size>",
     {{"Go", Color::white, true, 20}, {" ", Color::white, false, 20}, {"big", Color::white, false, 40}}},
    {"Nested", "<b><color=#ff0000>x</color>y</b>", {{"x", kRed, true, 20}, {"y", Color::white, true, 20}}},
    {"OverlappingTagsUndoOnlyTheirOwnPart", "<b><size=30>x</b>y</size>",
     {{"x", Color::white, true, 30}, {"y", Color::white, false, 30}}},
    {"UnknownTagStays", "<i>x</i>", {{"<i>x</i>", Color::white, false, 20}}},
    {"StrayCloseStays", "a</b>", {{"a</b>", Color::white, false, 20}}},
    {"BadColourStays", "<color=#ff00>x</color>", {{"<color=#ff00>x</color>", Color::white, false, 20}}},
    {"BadSizeStays", "<size=-3>x", {{"<size=-3>x", Color::white, false, 20}}},
    {"LessThanSign", "a < b", {{"a < b", Color::white, false, 20}}},
    {"UnclosedRunsToTheEnd", "<b>all", {{"all", Color::white, true, 20}}},
    {"EmptyTagsGiveNothing", "<b></b>", {}},
};
INSTANTIATE_TEST_SUITE_P(Tags, RichText, testing::ValuesIn(richCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextMeasure, WidthFollowsTheGlyphsAndTheSize) {
    const engine::Font* font = engine::fonts().font("DejaVuSans");
    ASSERT_NE(font, nullptr);
    engine::Text t;
    t.text = "AV";
    t.fontSize = 20;
    // Kerning between the pair belongs to the width, so adding up the two advances alone would not
    // do.
    const float expected = font->advance(U'A', 20) + font->kerning(U'A', U'V', 20) + font->advance(U'V', 20);
    EXPECT_NEAR(t.preferredSize().x, expected, 0.01);
    EXPECT_NEAR(t.preferredSize().y, font->lineHeight(20), 0.01);
    t.fontSize = 40;
    EXPECT_NEAR(t.preferredSize().x, 2 * expected, 0.6);  // whole-pixel sizes round slightly
}

TEST(TextMeasure, BoldIsWiderAndSizeTagsRaiseTheLine) {
    engine::Text plain, bold, sized;
    plain.text = "Mission";
    bold.text = "<b>Mission</b>";
    sized.text = "Mission <size=48>1</size>";
    EXPECT_GT(bold.preferredSize().x, plain.preferredSize().x);
    // One larger run raises the whole line it stands on, even though the rest of the line keeps
    // the normal size.
    EXPECT_GT(sized.preferredSize().y, plain.preferredSize().y * 1.9f);
}

TEST(TextMeasure, WrapsAtSpacesAndBreaksLines) {
    engine::Text t;
    t.text = "Eleminate all Enemies in the first mission";
    t.fontSize = 20;
    const engine::TextLayout narrow = t.layoutFor(150, 1);
    // Each line must also fit the limit, which the loop below checks with the measured widths.
    EXPECT_GT(narrow.lineWidths.size(), 2u);
    for (float w : narrow.lineWidths) EXPECT_LE(w, 150);
    // A width of 0 means no limit, so the long sentence stays on one line.
    EXPECT_EQ(t.layoutFor(0, 1).lineWidths.size(), 1u);
    t.wrap = false;
    // With wrapping off the 150 is ignored and only line breaks in the text start a new line.
    EXPECT_EQ(t.layoutFor(150, 1).lineWidths.size(), 1u);
    t.text = "a\n\nb";
    // The empty line between the two breaks counts, giving three lines.
    EXPECT_EQ(t.layoutFor(0, 1).lineWidths.size(), 3u);
    t.text = "Unbreakableeeeeeeeeeeeeeee";  // one word wider than the box is cut, not lost
    t.wrap = true;
    const engine::TextLayout cut = t.layoutFor(60, 1);
    EXPECT_GT(cut.lineWidths.size(), 1u);
    // The text is plain ASCII, one byte for each character, so equal counts mean no letter was
    // dropped at a cut.
    EXPECT_EQ(cut.glyphs.size(), t.text.size());
}

TEST(TextMeasure, DecodesUtf8AndSurvivesBrokenBytes) {
    EXPECT_EQ(engine::decodeUtf8("é€"), U"é€");
    // C3 opens a two-byte sequence that never gets its second byte, so it turns into one
    // replacement character.
    EXPECT_EQ(engine::decodeUtf8("a\xC3"), U"a\uFFFD");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape. FF cannot occur in UTF-8, yet the letter after it must survive.
    EXPECT_EQ(engine::decodeUtf8("\xFF" "b"), U"\uFFFDb");
}

TEST(TextDraw, OneQuadPerVisibleGlyphAlignedInTheBox) {
    UiFixture f;
    engine::Canvas& c = f.makeCanvas("Canvas");
    engine::SceneObject& o = f.makeBox("Label", c.object(), {100, 100}, {400, 100});
    auto& t = o.addComponent<engine::Text>();
    t.text = "Ammo : <color=#ff0000>12</color>";
    t.alignment = engine::TextAlignment::MiddleCenter;
    f.frame();
    engine::DrawList2D list;
    c.buildOverlay(list);
    const auto& v = list.vertices();
    // The visible glyphs are A, m, m, o, the colon, 1 and 2: seven quads of four vertices.
    ASSERT_EQ(v.size(), 7u * 4u);  // the spaces draw nothing
    // Both colours draw from the same atlas image, so the change of colour must not split the text
    // into two commands.
    EXPECT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].image, engine::fonts().atlas().image());
    // Top and bottom start beyond any value expected here, so the first vertex replaces them.
    float left = v.front().position.x, right = v.back().position.x, top = 1e9f, bottom = 0;
    for (const auto& vertex : v) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        top = std::min(top, vertex.position.y);
        bottom = std::max(bottom, vertex.position.y);
    }
    // The box runs from 100 to 500 across and 100 to 200 down, so its centre is (300,150). The
    // tolerance allows for glyph shapes that do not fill their line evenly.
    EXPECT_NEAR((left + right) / 2, 300, 3);
    EXPECT_NEAR((top + bottom) / 2, 150, 6);
    // Vertices follow the text, so the last one belongs to the red "2" and the first to the white
    // "A".
    EXPECT_EQ(v.back().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(v.front().color, Color::white);
}

TEST(TextDraw, GlyphCoverageLandsInTheAtlas) {
    engine::GlyphAtlas atlas(256);
    const engine::Font* font = engine::fonts().font("DejaVuSans");
    ASSERT_NE(font, nullptr);
    const auto& g = atlas.glyph(*font, U'W', 32);
    ASSERT_GT(g.width, 0);
    const auto& img = *atlas.image();
    int covered = 0;
    // Texture coordinates are fractions of the 256 pixel atlas; multiplying by 256 gives the
    // glyph's top-left pixel. The loop then reads the fourth byte of each pixel, its alpha.
    const int x0 = static_cast<int>(g.uv0.x * 256), y0 = static_cast<int>(g.uv0.y * 256);
    for (int y = y0; y < y0 + static_cast<int>(g.height); ++y)
        for (int x = x0; x < x0 + static_cast<int>(g.width); ++x)
            covered += img.rgba[static_cast<std::size_t>(y * 256 + x) * 4 + 3] > 128;
    EXPECT_GT(covered, 50);
    // Taken before the flood of large letters, because starting afresh must raise it. The glyph g
    // is not read after that, since its place may be reused.
    const std::uint64_t before = atlas.generation();
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.glyph(*font, c, 90);  // more than fits: starts afresh
    EXPECT_GT(atlas.generation(), before);
}

TEST(TextDraw, MissingFaceIsReportedOnceAndDrawsNothing) {
    // Starts before anything can look for the face, so the one report is caught.
    engine::LogCapture log;
    // The font store is shared by the whole program, so the entry outlives this test and uses a
    // name of its own.
    engine::fonts().setFontFile("Nowhere", "/nonexistent/font.ttf");
    UiFixture f;
    engine::Canvas& c = f.makeCanvas("Canvas");
    auto& t = f.makeBox("Label", c.object(), {0, 0}, {100, 40}).addComponent<engine::Text>();
    t.text = "hello";
    t.font = "Nowhere";
    f.frame();
    engine::DrawList2D list;
    c.buildOverlay(list);
    // The second build must not try and report the missing file again, so the count stays at 1.
    c.buildOverlay(list);
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_EQ(log.count("Font: cannot open /nonexistent/font.ttf"), 1u);
}

}  // namespace
}  // namespace uitest
