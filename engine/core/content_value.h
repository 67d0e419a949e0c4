/*
 * Holds one content value in a variant, with tests for its kind and typed access to it. The number
 * and boolean readers answer 0.0 and false for another kind, while the string, array and object
 * readers throw std::bad_variant_access, so test the kind before calling them.
 */
#pragma once
// A parsed content value (a JSON tree in the engine's own terms), read by field codecs.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct ContentValue {
    using Array = std::vector<ContentValue>;
    using Object = std::map<std::string, ContentValue, std::less<>>;
    // kindName() switches on the index, so the order of the alternatives matters. Whole numbers
    // and doubles stay apart so that integers keep all 64 bits.
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> data = nullptr;

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(data); }
    bool isBool() const { return std::holds_alternative<bool>(data); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(data); }
    bool isNumber() const { return isInteger() || std::holds_alternative<double>(data); }
    // An integer that an int holds.
    bool isInt32() const {
        const auto* i = std::get_if<std::int64_t>(&data);
        return i && *i >= INT32_MIN && *i <= INT32_MAX;
    }
    bool isString() const { return std::holds_alternative<std::string>(data); }
    bool isArray() const { return std::holds_alternative<Array>(data); }
    bool isObject() const { return std::holds_alternative<Object>(data); }

    double number() const {
        // Above 2^53 this conversion may round, so code that needs the exact integer reads data
        // itself.
        if (auto i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
        if (auto d = std::get_if<double>(&data)) return *d;
        return 0.0;
    }
    bool boolean() const { return isBool() && std::get<bool>(data); }
    const std::string& string() const { return std::get<std::string>(data); }
    const Array& array() const { return std::get<Array>(data); }
    const Object& object() const { return std::get<Object>(data); }
    const ContentValue* find(std::string_view key) const {
        if (!isObject()) return nullptr;
        const auto& obj = object();
        // std::less<> lets the map search by string_view without building a std::string.
        const auto it = obj.find(key);
        return it == obj.end() ? nullptr : &it->second;
    }
    // "a number", "a string", ... for error messages.
    const char* kindName() const;
};

}  // namespace engine
