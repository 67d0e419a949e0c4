/*
 * Gets and sets a material's colours and floats by property name, and decodes a material from
 * content. Colour names map to fixed members, while floats live in an open map. Decoding carries
 * on past a bad key so that one pass can report several problems, and it works on a copy that
 * replaces the target only if nothing failed.
 */
#include "engine/render/material.h"

namespace engine {

Color Material::getColor(std::string_view property) const {
    if (property == "_Color") return color;
    if (property == "_TintColor") return tintColor;
    if (property == "_EmissionColor") return emission;
    return Color::white;
}

// The names here must match those in getColor and hasColor, or a property could be set but not
// read back.
bool Material::setColor(std::string_view property, Color value) {
    if (property == "_Color")
        color = value;
    else if (property == "_TintColor")
        tintColor = value;
    else if (property == "_EmissionColor")
        emission = value;
    else
        return false;
    return true;
}

bool Material::hasColor(std::string_view property) const {
    return property == "_Color" || property == "_TintColor" || property == "_EmissionColor";
}

float Material::getFloat(std::string_view property, float fallback) const {
    const auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    // std::less<> lets find take the string_view directly, so a std::string is built only when a
    // name is new.
    const auto it = floats.find(property);
    if (it == floats.end())
        floats.emplace(std::string(property), value);
    else
        it->second = value;
}

namespace {

// An absent key counts as success and leaves out as it was. The key is pushed around the decode so
// that errors carry its path, and popped whether or not it succeeds.
template <class T>
bool decodeMember(const ContentValue& object, std::string_view key, T& out, FieldContext& ctx) {
    const ContentValue* value = object.find(key);
    if (!value) return true;
    ctx.push(std::string(key));
    const bool ok = FieldCodec<T>::decode(*value, out, ctx);
    ctx.pop();
    return ok;
}

}  // namespace

bool FieldCodec<Material>::decode(const ContentValue& v, Material& out, FieldContext& ctx) {
    if (!v.isObject()) return ctx.expected("a material object", v.kindName()), false;
    // A key decoded below must be listed here too, or it is rejected as unknown.
    static constexpr std::string_view known[] = {"name", "color", "tintColor", "emission", "blend", "lit", "floats"};
    bool ok = true;
    for (const auto& [key, value] : v.object()) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || k == key;
        if (!isKnown) {
            ctx.push(key);
            ctx.fail("unknown material property \"" + key + "\"");
            ctx.pop();
            ok = false;
        }
    }
    // Starts from what out holds, so absent keys keep their present values and "floats" adds to or
    // overwrites the entries already there.
    Material m = out;
    // decodeMember stands left of && so that it still runs once ok is false; the other order would
    // skip the remaining keys after the first error.
    ok = decodeMember(v, "name", m.name, ctx) && ok;
    ok = decodeMember(v, "color", m.color, ctx) && ok;
    ok = decodeMember(v, "tintColor", m.tintColor, ctx) && ok;
    ok = decodeMember(v, "emission", m.emission, ctx) && ok;
    ok = decodeMember(v, "blend", m.blend, ctx) && ok;
    ok = decodeMember(v, "lit", m.lit, ctx) && ok;
    if (const ContentValue* floats = v.find("floats")) {
        ctx.push("floats");
        if (!floats->isObject()) {
            ctx.expected("an object of named numbers", floats->kindName());
            ok = false;
        } else {
            for (const auto& [key, number] : floats->object()) {
                float f = 0.0f;
                ctx.push(key);
                if (FieldCodec<float>::decode(number, f, ctx))
                    m.floats[key] = f;
                else
                    ok = false;
                ctx.pop();
            }
        }
        ctx.pop();
    }
    if (ok) out = std::move(m);
    return ok;
}

}  // namespace engine
