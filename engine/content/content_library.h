#pragma once
// The content folder: parsed files cached by name, and the catalogue of named assets.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/content/content_error.h"
#include "engine/core/content_value.h"

namespace engine {

class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // The folder the game ships its content in: $ZED_CONTENT_DIR, else content/ beside the
    // executable or up from the working directory.
    static std::filesystem::path locateRoot(const std::filesystem::path& executable = {});

    // A parsed file, by its path under the root ("templates/zombie.json"); null on error.
    const ContentValue* file(std::string_view relativePath, ContentErrors& errors);
    // Templates are named by their path under templates/ without ".json": "weapons/ak47".
    const ContentValue* objectTemplate(std::string_view name, ContentErrors& errors);
    bool templateExists(std::string_view name) const;

    // Assets that engine services make (meshes, materials, clips, sounds, fonts), by kind.
    void addAsset(std::string_view kind, std::string_view name);
    bool assetExists(std::string_view kind, std::string_view name) const;

    void forget() { files_.clear(); }

private:
    std::filesystem::path root_;
    std::map<std::string, ContentValue, std::less<>> files_;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> assets_;
};

}  // namespace engine
