#pragma once
// What a mesh renderer's surface looks like. Colour properties go by the names game code
// uses: "_Color" (the main colour, alpha included) and "_TintColor" (multiplied over it, for
// effects such as flashes and smoke). Other named floats are kept for game code and effects.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/core/field_codec.h"
#include "engine/math/color.h"

namespace engine {

// Opaque ignores alpha; Transparent blends by alpha; Additive adds its colour times alpha.
enum class BlendMode : std::uint8_t { Opaque, Transparent, Additive };

template <>
struct EnumNames<BlendMode> {
    static constexpr std::pair<std::string_view, BlendMode> values[] = {
        {"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}};
};

struct Material {
    std::string name;
    Color color = Color::white;
    Color tintColor = Color::white;
    Color emission = Color::black;  // added after lighting; alpha unused
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;  // false: colour as given, no lights or ambient
    std::map<std::string, float, std::less<>> floats;

    // "_Color", "_TintColor" and "_EmissionColor"; other names read as white and set nothing.
    Color getColor(std::string_view property) const;
    bool setColor(std::string_view property, Color value);
    bool hasColor(std::string_view property) const;

    float getFloat(std::string_view property, float fallback = 0.0f) const;
    void setFloat(std::string_view property, float value);
    bool hasFloat(std::string_view property) const { return floats.find(property) != floats.end(); }

    // The colour the surface is drawn with before lighting.
    Color surfaceColor() const { return color * tintColor; }
    bool blended() const { return blend != BlendMode::Opaque; }
};

// A material in content: {"color": [r,g,b,a], "tintColor": ..., "emission": ..., "blend": "Transparent",
// "lit": true, "floats": {"_InnerColorPower": 1}}; every key optional.
template <>
struct FieldCodec<Material> {
    static bool decode(const ContentValue& v, Material& out, FieldContext& ctx);
};

}  // namespace engine
