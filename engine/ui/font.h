#pragma once
// TrueType faces and the one glyph picture every text draws from. Faces are loaded by name
// from the DejaVu fonts unless another file is registered for the name.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/image.h"

namespace engine {

class Font {
public:
    // Null (and an error line) when the file is missing or not a font.
    static std::unique_ptr<Font> fromFile(const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Metrics in pixels for a size in pixels per em.
    float ascent(float size) const;
    float descent(float size) const;  // negative: below the baseline
    float lineHeight(float size) const;
    float advance(char32_t codepoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;

    // A coverage bitmap of one glyph: width x height bytes, with its offset from the pen on the baseline.
    struct Bitmap {
        int width = 0, height = 0, offsetX = 0, offsetY = 0;
        std::vector<std::uint8_t> coverage;
    };
    Bitmap rasterize(char32_t codepoint, float size) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Glyphs packed into one picture in rows. When it fills up it starts again empty and its
// generation changes, so texts lay themselves out anew.
class GlyphAtlas {
public:
    struct Glyph {
        Vec2 uv0, uv1;
        float width = 0, height = 0, offsetX = 0, offsetY = 0;
    };
    explicit GlyphAtlas(int size = 1024);

    const Glyph& glyph(const Font& font, char32_t codepoint, int pixelSize);
    std::shared_ptr<const Image> image() const { return image_; }
    std::uint64_t generation() const { return generation_; }

private:
    void restart();
    int size_;
    std::shared_ptr<Image> image_;
    std::unordered_map<const Font*, std::unordered_map<std::uint64_t, Glyph>> glyphs_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    std::uint64_t generation_ = 0;
};

class FontLibrary {
public:
    // "DejaVuSans" and "DejaVuSans-Bold" come from the system's DejaVu folder.
    void setFontFile(std::string name, std::filesystem::path path);
    // Null when the face cannot be loaded (reported once).
    const Font* font(std::string_view name);
    // The bold face for a name: "<name>-Bold".
    const Font* boldFont(std::string_view name);
    GlyphAtlas& atlas() { return atlas_; }

private:
    std::unordered_map<std::string, std::filesystem::path> files_;
    std::unordered_map<std::string, std::unique_ptr<Font>> loaded_;
    GlyphAtlas atlas_;
};

// The process's fonts and glyph picture, shared by every canvas.
FontLibrary& fonts();

}  // namespace engine
