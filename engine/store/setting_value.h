#pragma once
// One saved setting: an int, float or string value under a string key.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class SettingType { Int, Float, String };

// The alternatives are in SettingType order.
using SettingValue = std::variant<int, float, std::string>;

struct SettingEntry {
    std::string key;
    SettingValue value;
};

inline SettingType typeOf(const SettingValue& value) { return static_cast<SettingType>(value.index()); }

// "int", "float" or "string"; parseSettingType takes exactly these names.
std::string_view settingTypeName(SettingType type);
std::optional<SettingType> parseSettingType(std::string_view name);

// Plain decimal for ints, the shortest text that reads back to the same float, strings as they are.
std::string formatSettingValue(const SettingValue& value);
// The whole text must be the value: "7x" or " 7" is not an int. Floats out of range are rejected.
std::optional<SettingValue> parseSettingValue(SettingType type, std::string_view text);

}  // namespace engine
