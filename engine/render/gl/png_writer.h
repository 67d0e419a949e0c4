#pragma once
// Writes RGBA8 pixels (top row first) as a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine
