/*
 * Holds shared images by name in one library for the whole process, created on first use.
 */
#include "engine/ui/picture_library.h"

namespace engine {

void PictureLibrary::add(std::shared_ptr<const Image> image) {
    // A null image is ignored; a later image with the same name replaces the earlier one.
    if (image) pictures_[image->name] = std::move(image);
}

std::shared_ptr<const Image> PictureLibrary::find(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

PictureLibrary& pictures() {
    static PictureLibrary library;
    return library;
}

}  // namespace engine
