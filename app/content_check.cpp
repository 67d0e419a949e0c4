#include "app/content_check.h"

#include <algorithm>

#include "app/game_types.h"
#include "engine/content/content_library.h"
#include "engine/content/object_builder.h"
#include "engine/content/scene_manager.h"
#include "game/menus/scene_list.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

void append(engine::ContentErrors& to, const engine::ContentErrors& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

ContentCheckResult checkContent(const fs::path& contentRoot) {
    ContentCheckResult result;
    engine::ContentLibrary library(contentRoot);
    std::error_code ec;
    if (!fs::is_directory(contentRoot / "scenes", ec)) {
        result.errors.push_back({contentRoot.string(), "", "no scenes folder: is this the content folder?"});
        return result;
    }
    append(result.errors, prepareContent(library));
    for (const fs::path& file : jsonFilesUnder(contentRoot / "scenes")) {
        ++result.filesChecked;
        append(result.errors, engine::SceneManager::validate(library, fs::relative(file, contentRoot).generic_string()));
    }
    for (const fs::path& file : jsonFilesUnder(contentRoot / "templates")) {
        ++result.filesChecked;
        std::string name = fs::relative(file, contentRoot / "templates").generic_string();
        name.resize(name.size() - std::string_view(".json").size());
        engine::World scratch;
        engine::ObjectBuilder builder(scratch, library);
        builder.setCheckingTemplateAlone(true);
        if (builder.addTemplate(name)) builder.applyFields();
        append(result.errors, builder.errors());
    }
    // Every scene of the build list must exist.
    for (const auto& entry : game::sceneBuildList())
        if (!fs::is_regular_file(contentRoot / entry.file, ec))
            result.errors.push_back({entry.file, "", "scene \"" + entry.name + "\" of the build list is missing"});
    return result;
}
