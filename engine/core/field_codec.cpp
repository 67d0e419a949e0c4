#include "engine/core/field_codec.h"

namespace engine {

bool decodeFloats(const ContentValue& v, float* out, std::size_t count, FieldContext& ctx, const char* what) {
    if (!v.isArray() || v.array().size() != count) {
        ctx.expected(what, v.isArray() ? "an array of " + std::to_string(v.array().size()) : v.kindName());
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!v.array()[i].isNumber()) {
            ctx.expected(what, std::string("an array holding ") + v.array()[i].kindName());
            return false;
        }
        out[i] = static_cast<float>(v.array()[i].number());
    }
    return true;
}

SceneObject* decodeObjectPath(const ContentValue& v, FieldContext& ctx, bool& ok) {
    ok = true;
    if (v.isNull()) return nullptr;
    if (!v.isString()) {
        ctx.expected("an object path or null", v.kindName());
        ok = false;
        return nullptr;
    }
    SceneObject* target = ctx.resolveObject(v.string());
    if (!target && !ctx.acceptsUnresolved(v.string())) {
        ctx.fail("dangling reference: no object at \"" + v.string() + "\"");
        ok = false;
    }
    return target;
}

}  // namespace engine
