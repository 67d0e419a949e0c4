#pragma once
// The argument of a named operation or message: nothing, or one plain value.
#include <string>
#include <variant>

#include "engine/math/vec.h"

namespace engine {

class SceneObject;
class Component;

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, SceneObject*, Component*>;

// Converts an argument to the type an operation takes; missing or mismatched arguments give
// the type's default, numbers convert between int, float and bool.
template <class T>
struct ValueCast;

template <>
struct ValueCast<float> {
    static float from(const Value& v) {
        if (auto f = std::get_if<float>(&v)) return *f;
        if (auto i = std::get_if<int>(&v)) return static_cast<float>(*i);
        if (auto b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
        return 0.0f;
    }
};
template <>
struct ValueCast<int> {
    static int from(const Value& v) {
        if (auto i = std::get_if<int>(&v)) return *i;
        if (auto f = std::get_if<float>(&v)) return static_cast<int>(*f);
        if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
        return 0;
    }
};
template <>
struct ValueCast<bool> {
    static bool from(const Value& v) {
        if (auto b = std::get_if<bool>(&v)) return *b;
        if (auto i = std::get_if<int>(&v)) return *i != 0;
        if (auto f = std::get_if<float>(&v)) return *f != 0.0f;
        return false;
    }
};
template <>
struct ValueCast<std::string> {
    static std::string from(const Value& v) {
        if (auto s = std::get_if<std::string>(&v)) return *s;
        return {};
    }
};
template <>
struct ValueCast<Vec3> {
    static Vec3 from(const Value& v) {
        if (auto p = std::get_if<Vec3>(&v)) return *p;
        return {};
    }
};
template <>
struct ValueCast<SceneObject*> {
    static SceneObject* from(const Value& v) {
        if (auto p = std::get_if<SceneObject*>(&v)) return *p;
        return nullptr;
    }
};
template <>
struct ValueCast<Component*> {
    static Component* from(const Value& v) {
        if (auto p = std::get_if<Component*>(&v)) return *p;
        return nullptr;
    }
};

}  // namespace engine
