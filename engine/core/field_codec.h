#pragma once
// Decoding content values into typed component fields. One codec per field type.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/content_value.h"
#include "engine/core/enum_names.h"
#include "engine/core/field_context.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

template <class T>
struct FieldCodec;

// Numbers from an array of N numbers, e.g. [x, y, z].
bool decodeFloats(const ContentValue& v, float* out, std::size_t count, FieldContext& ctx, const char* what);

template <>
struct FieldCodec<bool> {
    static bool decode(const ContentValue& v, bool& out, FieldContext& ctx) {
        if (!v.isBool()) return ctx.expected("true or false", v.kindName()), false;
        out = v.boolean();
        return true;
    }
};

// "a whole number from MIN to MAX", for range errors.
std::string wholeNumberRange(long long lowest, unsigned long long highest);
// A number as a person wrote it, short: 1e+999 stays readable, 4294967297 stays exact.
std::string numberText(const ContentValue& v);
// A content number as a float, or false (with the error said) when it lies beyond a float's range.
bool decodeFloat(const ContentValue& v, float& out, FieldContext& ctx);

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
    static bool decode(const ContentValue& v, T& out, FieldContext& ctx) {
        const auto rangeError = [&] {
            ctx.expected(wholeNumberRange(static_cast<long long>(std::numeric_limits<T>::min()),
                                          static_cast<unsigned long long>(std::numeric_limits<T>::max())),
                         numberText(v));
            return false;
        };
        // A whole number too big for any integer reaches here as a number without a fraction.
        if (const double* d = std::get_if<double>(&v.data); d && std::isfinite(*d) && std::trunc(*d) == *d &&
                                                            std::fabs(*d) >= 0x1p63)
            return rangeError();
        if (!v.isInteger()) return ctx.expected("a whole number", v.kindName()), false;
        const auto value = std::get<std::int64_t>(v.data);
        if (!std::in_range<T>(value)) return rangeError();
        out = static_cast<T>(value);
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static bool decode(const ContentValue& v, float& out, FieldContext& ctx) { return decodeFloat(v, out, ctx); }
};

template <>
struct FieldCodec<double> {
    static bool decode(const ContentValue& v, double& out, FieldContext& ctx) {
        if (!v.isNumber()) return ctx.expected("a number", v.kindName()), false;
        out = v.number();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool decode(const ContentValue& v, std::string& out, FieldContext& ctx) {
        if (!v.isString()) return ctx.expected("a string", v.kindName()), false;
        out = v.string();
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool decode(const ContentValue& v, Vec2& out, FieldContext& ctx) {
        float f[2];
        if (!decodeFloats(v, f, 2, ctx, "an array of 2 numbers")) return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool decode(const ContentValue& v, Vec3& out, FieldContext& ctx) {
        float f[3];
        if (!decodeFloats(v, f, 3, ctx, "an array of 3 numbers")) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static bool decode(const ContentValue& v, Quat& out, FieldContext& ctx) {
        float f[3];
        if (!decodeFloats(v, f, 3, ctx, "Euler angles [x, y, z] in degrees")) return false;
        out = Quat::euler({f[0], f[1], f[2]});
        return true;
    }
};

// Colours are [r, g, b] or [r, g, b, a], each 0 to 1.
template <>
struct FieldCodec<Color> {
    static bool decode(const ContentValue& v, Color& out, FieldContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        const bool three = v.isArray() && v.array().size() == 3;
        if (!decodeFloats(v, f, three ? 3 : 4, ctx, "a colour [r, g, b] or [r, g, b, a]")) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static bool decode(const ContentValue& v, E& out, FieldContext& ctx) {
        if (v.isString()) {
            if (auto e = enumFromName<E>(v.string())) return out = *e, true;
        } else if (v.isInteger()) {
            for (const auto& [name, value] : EnumNames<E>::values)
                if (static_cast<long long>(value) == static_cast<long long>(v.number())) return out = value, true;
        }
        std::string names = "one of";
        for (const auto& [name, value] : EnumNames<E>::values) names += " \"" + std::string(name) + "\"";
        ctx.expected(names, v.isString() ? "\"" + v.string() + "\"" : v.kindName());
        return false;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool decode(const ContentValue& v, std::vector<T>& out, FieldContext& ctx) {
        if (!v.isArray()) return ctx.expected("an array", v.kindName()), false;
        std::vector<T> items(v.array().size());
        bool ok = true;
        for (std::size_t i = 0; i < items.size(); ++i) {
            ctx.push("[" + std::to_string(i) + "]");
            ok = FieldCodec<T>::decode(v.array()[i], items[i], ctx) && ok;
            ctx.pop();
        }
        if (ok) out = std::move(items);
        return ok;
    }
};

template <class Kind>
struct FieldCodec<Asset<Kind>> {
    static bool decode(const ContentValue& v, Asset<Kind>& out, FieldContext& ctx) {
        if (v.isNull()) return out = {}, true;
        if (!v.isString()) return ctx.expected(std::string("the name of a ") + Kind::kind, v.kindName()), false;
        if (!ctx.assetExists(Kind::kind, v.string())) {
            ctx.fail(std::string("missing ") + Kind::kind + " \"" + v.string() + "\"");
            return false;
        }
        out.name = v.string();
        return true;
    }
};

// References: an object path ("Weapon/Muzzle", "/FPS Player", "..") or null.
// A component reference takes the first component of its type on the named object.
SceneObject* decodeObjectPath(const ContentValue& v, FieldContext& ctx, bool& ok);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool decode(const ContentValue& v, Ref<T>& out, FieldContext& ctx) {
        bool ok = true;
        SceneObject* target = decodeObjectPath(v, ctx, ok);
        if (!ok) return false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = target;
        } else {
            T* component = target ? target->template getComponent<T>() : nullptr;
            if (target && !component) {
                ctx.fail("object \"" + v.string() + "\" has no component of the referenced type");
                return false;
            }
            out = component;
        }
        return true;
    }
};

// Plain holder structs inside a component (groups of scene references and settings) are
// written as JSON objects: the struct declares its fields in `static void describe(StructBuilder<S>&)`.
template <class S>
class StructBuilder {
public:
    using Decoder = std::function<bool(S&, const ContentValue&, FieldContext&)>;

    template <class F>
    StructBuilder& field(std::string name, F S::*member) {
        fields_.push_back({std::move(name), [member](S& s, const ContentValue& v, FieldContext& ctx) {
                               return FieldCodec<F>::decode(v, s.*member, ctx);
                           }});
        return *this;
    }
    const Decoder* find(std::string_view name) const {
        for (const auto& [n, d] : fields_)
            if (n == name) return &d;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Decoder>> fields_;
};

template <class S>
concept DescribedStruct = std::is_class_v<S> && requires(StructBuilder<S>& b) { S::describe(b); };

template <DescribedStruct S>
struct FieldCodec<S> {
    static const StructBuilder<S>& table() {
        static const StructBuilder<S> built = [] {
            StructBuilder<S> b;
            S::describe(b);
            return b;
        }();
        return built;
    }
    static bool decode(const ContentValue& v, S& out, FieldContext& ctx) {
        if (!v.isObject()) return ctx.expected("an object", v.kindName()), false;
        bool ok = true;
        for (const auto& [key, value] : v.object()) {
            ctx.push("/" + key);
            if (const auto* decoder = table().find(key))
                ok = (*decoder)(out, value, ctx) && ok;
            else
                ctx.fail("unknown field \"" + key + "\""), ok = false;
            ctx.pop();
        }
        return ok;
    }
};

}  // namespace engine

namespace engine {

// A check of a component's loaded values taken together, for what no field's type can say: an
// agent radius of 0 is a fine float, yet no navigation mesh can be built with it. Registered
// beside the component's type; the loader runs it once every field is set, so a scene that the
// run would refuse is refused when it loads (and by `zedline check-content`). Returns what is
// wrong, or nothing.
using ContentCheck = std::function<std::string(const Component&)>;
void addContentCheck(std::string_view typeName, ContentCheck check);
// Empty when the type has no check or the component passes it.
std::string runContentCheck(const Component& component);

}  // namespace engine
