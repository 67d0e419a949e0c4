/*
 * Reads TrueType files through stb_truetype, measures and rasterizes their glyphs, and packs the
 * results into one picture. FontLibrary loads faces by name on first use and remembers them.
 * GlyphAtlas caches each glyph by font, size and code point, and fills its picture row by row from
 * the top. When no row is left it empties itself and raises its generation, after which texture
 * coordinates handed out earlier no longer match the picture.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"

// Private to this file, so another user of the library cannot clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// info points into data instead of copying it, so the bytes must stay unchanged for as long as the
// font is used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsToEm = 0;  // scale for a size of one pixel per em
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::unique_ptr<Font> Font::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("Font: cannot open " + path.string());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file is turned into a failure here, before the library would read a header from it.
    const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        logError("Font: not a TrueType font: " + path.string());
        return nullptr;
    }
    impl->unitsToEm = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

// Font units times unitsToEm give a share of the em, and size turns that into pixels: 1536 units
// of a 2048-unit em at size 20 make 15 pixels.
float Font::ascent(float size) const { return static_cast<float>(impl_->ascent) * impl_->unitsToEm * size; }
float Font::descent(float size) const { return static_cast<float>(impl_->descent) * impl_->unitsToEm * size; }
float Font::lineHeight(float size) const {
    // descent is negative, so subtracting it adds the part below the baseline.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->unitsToEm * size;
}

float Font::advance(char32_t codepoint, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * impl_->unitsToEm * size;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           impl_->unitsToEm * size;
}

// The box is relative to the pen on the baseline with y pointing down, so offsetY is negative for
// a glyph that rises above it. A glyph without an outline, such as a space, gives an empty box and
// no coverage.
Font::Bitmap Font::rasterize(char32_t codepoint, float size) const {
    Bitmap b;
    const float scale = impl_->unitsToEm * size;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    b.offsetX = x0;
    b.offsetY = y0;
    b.coverage.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
    if (!b.coverage.empty())
        stbtt_MakeCodepointBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, scale, scale,
                                  static_cast<int>(codepoint));
    return b;
}

GlyphAtlas::GlyphAtlas(int size) : size_(size), image_(std::make_shared<Image>()) {
    image_->name = "glyph atlas";
    restart();
}

// Clears the cache along with the pixels, so references returned by glyph() end here. The new
// version marks changed pixels, the new generation marks glyphs that have lost their places.
void GlyphAtlas::restart() {
    image_->width = size_;
    image_->height = size_;
    // White everywhere; a glyph's coverage is its alpha.
    image_->rgba.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_) * 4, 255);
    for (std::size_t i = 3; i < image_->rgba.size(); i += 4) image_->rgba[i] = 0;
    glyphs_.clear();
    // Starting at 1 and leaving one pixel after each glyph keeps neighbours from bleeding into
    // each other when the picture is sampled between pixels.
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
    ++image_->version;
    ++generation_;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const Font& font, char32_t codepoint, int pixelSize) {
    // Code points fit in 21 bits, so size and character cannot overlap in the key: 'A' (65) at
    // size 20 is 20 * 2097152 + 65 = 41943105.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 21) | static_cast<std::uint64_t>(codepoint);
    auto& perFont = glyphs_[&font];
    if (auto it = perFont.find(key); it != perFont.end()) return it->second;

    const Font::Bitmap b = font.rasterize(codepoint, static_cast<float>(pixelSize));
    // Stores an empty glyph, so later requests end at the lookup above. This check also guarantees
    // that the retry after restart() finds room.
    if (b.width + 2 > size_ || b.height + 2 > size_) return perFont[key];  // too big to keep: drawn as nothing
    // In a picture 1024 wide, a pen at 1000 and a glyph of 30 need 1031, so a new row begins below
    // the tallest glyph of this one.
    if (penX_ + b.width + 1 > size_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + b.height + 1 > size_) {
        restart();
        // perFont refers to an entry that restart() has just removed, so the work begins again
        // with a fresh lookup.
        return glyph(font, codepoint, pixelSize);
    }
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Four bytes per pixel, and + 3 picks the alpha byte; the colour stays white.
            const auto dst = (static_cast<std::size_t>(penY_ + y) * static_cast<std::size_t>(size_) +
                              static_cast<std::size_t>(penX_ + x)) * 4 + 3;
            image_->rgba[dst] = b.coverage[static_cast<std::size_t>(y * b.width + x)];
        }
    ++image_->version;
    Glyph g;
    const auto s = static_cast<float>(size_);
    g.uv0 = {static_cast<float>(penX_) / s, static_cast<float>(penY_) / s};
    g.uv1 = {static_cast<float>(penX_ + b.width) / s, static_cast<float>(penY_ + b.height) / s};
    g.width = static_cast<float>(b.width);
    g.height = static_cast<float>(b.height);
    g.offsetX = static_cast<float>(b.offsetX);
    g.offsetY = static_cast<float>(b.offsetY);
    penX_ += b.width + 1;
    rowHeight_ = std::max(rowHeight_, b.height);
    return perFont[key] = g;
}

// Forgetting the loaded face makes the next font() call read the new file, even if an earlier load
// had failed.
void FontLibrary::setFontFile(std::string name, std::filesystem::path path) {
    loaded_.erase(name);
    files_[std::move(name)] = std::move(path);
}

const Font* FontLibrary::font(std::string_view name) {
    const std::string key(name);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second.get();
    std::filesystem::path path = "/usr/share/fonts/truetype/dejavu/" + key + ".ttf";
    if (auto it = files_.find(key); it != files_.end()) path = it->second;
    auto& slot = loaded_[key];  // a failed load stays null, so it is reported once
    slot = Font::fromFile(path);
    return slot.get();
}

// Falls back to the regular face, so a name without a bold file still draws; null only if neither
// loads.
const Font* FontLibrary::boldFont(std::string_view name) {
    const Font* bold = font(std::string(name) + "-Bold");
    return bold ? bold : font(name);
}

FontLibrary& fonts() {
    // Built on the first call, together with its glyph picture.
    static FontLibrary library;
    return library;
}

}  // namespace engine
