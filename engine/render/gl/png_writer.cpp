/*
 * Checks the pixels and the target folder before handing over to stb_image_write, whose function
 * bodies the macro below compiles here; defining it in a second source file would duplicate them.
 */
#include "engine/render/gl/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    // A bare file name has no parent and goes to the current folder.
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path())) {
        error = "cannot write \"" + path.string() + "\": folder \"" + path.parent_path().string() + "\" does not exist";
        return false;
    }
    // The last argument is the row stride in bytes: four per pixel, no padding.
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write \"" + path.string() + "\"";
        return false;
    }
    return true;
}

}  // namespace engine
