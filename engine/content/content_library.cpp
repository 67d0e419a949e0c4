/*
 * Finds the content folder, hands out parsed JSON files and answers whether a named template or
 * asset exists. Loads go through file(), which keeps each successful parse in files_, so
 * objectTemplate() and direct callers share one copy. Failures go to the caller's error list and
 * are not cached, so the next request reads the disk again.
 */
#include "engine/content/content_library.h"

#include <cstdlib>

#include "engine/content/json_file.h"

namespace engine {

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path ContentLibrary::locateRoot(const std::filesystem::path& executable) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("ZED_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    std::vector<fs::path> starts;
    if (!executable.empty()) starts.push_back(fs::weakly_canonical(executable, ec).parent_path());
    starts.push_back(fs::current_path(ec));
    // Each start tries itself and up to five parents: /g/build/bin finds /g/content on its third
    // try. The executable's folder is searched before the working directory.
    for (fs::path at : starts)
        for (int up = 0; up < 6 && !at.empty(); ++up, at = at.parent_path()) {
            if (fs::is_directory(at / "content" / "scenes", ec)) return at / "content";
            if (at == at.parent_path()) break;
        }
    return fs::path("content");
}

const ContentValue* ContentLibrary::file(std::string_view relativePath, ContentErrors& errors) {
    if (auto it = files_.find(relativePath); it != files_.end()) return &it->second;
    const std::string name(relativePath);
    // A leading slash would make the join below drop root_. Two dots are refused anywhere, even in
    // "a..b.json".
    if (name.find("..") != std::string::npos || (!name.empty() && name.front() == '/')) {
        errors.push_back({name, "", "content paths stay inside the content folder"});
        return nullptr;
    }
    auto parsed = readJsonFile(root_ / name, name, errors);
    if (!parsed) return nullptr;
    // Map nodes do not move, so returned pointers survive later loads and end with forget().
    return &files_.emplace(name, std::move(*parsed)).first->second;
}

const ContentValue* ContentLibrary::objectTemplate(std::string_view name, ContentErrors& errors) {
    return file("templates/" + std::string(name) + ".json", errors);
}

bool ContentLibrary::templateExists(std::string_view name) const {
    const std::string n(name);
    if (n.empty() || n.find("..") != std::string::npos) return false;
    std::error_code ec;
    return files_.contains("templates/" + n + ".json") ||
           std::filesystem::is_regular_file(root_ / "templates" / (n + ".json"), ec);
}

void ContentLibrary::addAsset(std::string_view kind, std::string_view name) {
    assets_[std::string(kind)].emplace(name);
}

bool ContentLibrary::assetExists(std::string_view kind, std::string_view name) const {
    if (kind == "template") return templateExists(name);
    const auto it = assets_.find(kind);
    return it != assets_.end() && it->second.contains(name);
}

}  // namespace engine
