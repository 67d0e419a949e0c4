#pragma once
// A named asset in content (mesh, material, clip, sound, font, template), checked when loaded.
#include <string>

namespace engine {

template <class Kind>
struct Asset {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Asset&) const = default;
};

struct TemplateAsset { static constexpr const char* kind = "template"; };

}  // namespace engine
