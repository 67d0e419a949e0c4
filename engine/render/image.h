#pragma once
// A picture in memory, RGBA8, top row first. The renderer uploads it and re-uploads when
// its version changes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    std::uint64_t version = 0;       // bump after changing the pixels
};

}  // namespace engine
