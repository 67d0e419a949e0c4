#pragma once
// Reads a JSON file into a content value; syntax errors name the line and column.
// Content is bounded, so a hostile or broken file gets an error instead of exhausting the stack
// or memory: nesting stops at kMaxJsonDepth, files at kMaxContentFileBytes, and only regular
// files are read (a link to a device or a pipe is refused).
#include <cstddef>
#include <filesystem>
#include <optional>

#include "engine/content/content_error.h"
#include "engine/core/content_value.h"

namespace engine {

// Far beyond any hand-written scene (they nest about ten deep), far below what the stack holds.
inline constexpr int kMaxJsonDepth = 128;
// The shipped scenes are a few kilobytes; a level with every mission's geometry stays well under this.
inline constexpr std::size_t kMaxContentFileBytes = 8u << 20;

std::optional<ContentValue> readJsonFile(const std::filesystem::path& file, const std::string& displayName,
                                         ContentErrors& errors);
std::optional<ContentValue> parseJson(std::string_view text, const std::string& displayName, ContentErrors& errors);

}  // namespace engine
