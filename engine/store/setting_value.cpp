/*
 * Converts setting values and their type names to text and back. The type is not part of the
 * value's text, so the caller must keep it and hand it to parseSettingValue.
 */
#include "engine/store/setting_value.h"

#include <array>
#include <charconv>
#include <system_error>

namespace engine {
namespace {

template <typename Number>
std::string formatNumber(Number number) {
    // 32 characters hold any int and the shortest form of any float, so the result needs no error
    // check.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), result.ptr);
}

template <typename Number>
std::optional<SettingValue> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    Number number{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // end pointer must be checked too.
    if (error != std::errc{} || ptr != end) return std::nullopt;
    // Number selects the variant alternative, so a float setting read from "7" stays a float.
    return SettingValue{number};
}

}  // namespace

std::string_view settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Int: return "int";
        case SettingType::Float: return "float";
        case SettingType::String: return "string";
    }
    return "int";
}

std::optional<SettingType> parseSettingType(std::string_view name) {
    for (const SettingType type : {SettingType::Int, SettingType::Float, SettingType::String}) {
        // Comparing with settingTypeName keeps both directions in step. Case matters: "Int" is no
        // match.
        if (name == settingTypeName(type)) return type;
    }
    return std::nullopt;
}

std::string formatSettingValue(const SettingValue& value) {
    switch (typeOf(value)) {
        case SettingType::Int: return formatNumber(std::get<int>(value));
        case SettingType::Float: return formatNumber(std::get<float>(value));
        case SettingType::String: return std::get<std::string>(value);
    }
    return {};
}

std::optional<SettingValue> parseSettingValue(SettingType type, std::string_view text) {
    switch (type) {
        case SettingType::Int: return parseNumber<int>(text);
        case SettingType::Float: return parseNumber<float>(text);
        // Any text is a valid string, the empty one included.
        case SettingType::String: return SettingValue{std::string(text)};
    }
    return std::nullopt;
}

}  // namespace engine
