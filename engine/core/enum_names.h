#pragma once
// Names of an enumeration's values, for content files: specialise EnumNames<E> with a `values` array.
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;  // static constexpr std::pair<std::string_view, E> values[] = {...};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

template <NamedEnum E>
std::optional<E> enumFromName(std::string_view name) {
    for (const auto& [text, value] : EnumNames<E>::values)
        if (text == name) return value;
    return std::nullopt;
}

template <NamedEnum E>
std::string_view enumName(E value) {
    for (const auto& [text, v] : EnumNames<E>::values)
        if (v == value) return text;
    return {};
}

}  // namespace engine
