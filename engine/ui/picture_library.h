#pragma once
// Pictures the interface draws, by name. Whoever makes a picture (a loader, a generator)
// adds it here and names it to the content library as an "image" asset, so content that
// names a missing picture is rejected when it loads.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/render/image.h"

namespace engine {

struct ImageAsset {
    static constexpr const char* kind = "image";
};

class PictureLibrary {
public:
    void add(std::shared_ptr<const Image> image);  // by its name
    std::shared_ptr<const Image> find(std::string_view name) const;
    void clear() { pictures_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> pictures_;
};

PictureLibrary& pictures();

}  // namespace engine
