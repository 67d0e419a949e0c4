/*
 * Turns content values into floats, float arrays and object references, and keeps the checks that
 * run on whole components. A decoder that fails has already reported the error to the
 * FieldContext, so its caller need not report it again. Content checks sit in one map keyed by
 * type name.
 */
#include "engine/core/field_codec.h"

#include <cstdio>
#include <map>

#include "engine/core/component.h"

namespace engine {

// Elements are written as they are decoded, so after a failure out may be partly filled; the
// vector and colour codecs decode into a local array first.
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
        ctx.push("[" + std::to_string(i) + "]");
        const bool ok = decodeFloat(v.array()[i], out[i], ctx);
        // Popped before the result is tested, so a failed element leaves the path balanced.
        ctx.pop();
        if (!ok) return false;
    }
    return true;
}

std::string wholeNumberRange(long long lowest, unsigned long long highest) {
    return "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

std::string numberText(const ContentValue& v) {
    if (v.isInteger()) return std::to_string(std::get<std::int64_t>(v.data));
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v.number());
    return text;
}

bool decodeFloat(const ContentValue& v, float& out, FieldContext& ctx) {
    if (!v.isNumber()) return ctx.expected("a number", v.kindName()), false;
    const double value = v.number();
    // Written as a negated <= so that NaN, which fails the comparison, is refused along with the
    // infinities.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        ctx.expected("a number within a float's range", numberText(v));
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// A null result has two meanings, told apart by ok: true for a null value or an accepted
// unresolved path, false for an error.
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

namespace {

std::map<std::string, ContentCheck, std::less<>>& contentChecks() {
    // Built on first use, so a check can be registered during static initialisation whatever the
    // order of the source files.
    static std::map<std::string, ContentCheck, std::less<>> checks;
    return checks;
}

}  // namespace

void addContentCheck(std::string_view typeName, ContentCheck check) {
    // A second check for the same type replaces the first.
    contentChecks().insert_or_assign(std::string(typeName), std::move(check));
}

std::string runContentCheck(const Component& component) {
    const auto& checks = contentChecks();
    const auto it = checks.find(component.typeName());
    return it == checks.end() ? std::string() : it->second(component);
}

}  // namespace engine
