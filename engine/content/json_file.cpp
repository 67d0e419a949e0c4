#include "engine/content/json_file.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

ContentValue convert(const nlohmann::json& j) {
    ContentValue v;
    switch (j.type()) {
        case nlohmann::json::value_t::null: v.data = nullptr; break;
        case nlohmann::json::value_t::boolean: v.data = j.get<bool>(); break;
        case nlohmann::json::value_t::number_integer: v.data = j.get<std::int64_t>(); break;
        case nlohmann::json::value_t::number_unsigned: v.data = static_cast<std::int64_t>(j.get<std::uint64_t>()); break;
        case nlohmann::json::value_t::number_float: v.data = j.get<double>(); break;
        case nlohmann::json::value_t::string: v.data = j.get<std::string>(); break;
        case nlohmann::json::value_t::array: {
            ContentValue::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(convert(e));
            v.data = std::move(a);
            break;
        }
        case nlohmann::json::value_t::object: {
            ContentValue::Object o;
            for (const auto& [key, e] : j.items()) o.emplace(key, convert(e));
            v.data = std::move(o);
            break;
        }
        default: v.data = nullptr; break;
    }
    return v;
}

}  // namespace

std::optional<ContentValue> parseJson(std::string_view text, const std::string& displayName, ContentErrors& errors) {
    try {
        return convert(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
        errors.push_back({displayName, "", "not valid JSON at line " + std::to_string(line) + ", column " +
                                               std::to_string(column) + ": " + what});
        return std::nullopt;
    }
}

std::optional<ContentValue> readJsonFile(const std::filesystem::path& file, const std::string& displayName,
                                         ContentErrors& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back({displayName, "", "cannot be read"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), displayName, errors);
}

}  // namespace engine
