#pragma once
// Reads a JSON file into a content value; syntax errors name the line and column.
#include <filesystem>
#include <optional>

#include "engine/content/content_error.h"
#include "engine/core/content_value.h"

namespace engine {

std::optional<ContentValue> readJsonFile(const std::filesystem::path& file, const std::string& displayName,
                                         ContentErrors& errors);
std::optional<ContentValue> parseJson(std::string_view text, const std::string& displayName, ContentErrors& errors);

}  // namespace engine
