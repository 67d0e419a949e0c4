#include "app/content_check.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "app/game_types.h"
#include "engine/content/content_library.h"
#include "engine/content/object_builder.h"
#include "engine/content/scene_manager.h"
#include "engine/anim/animation_library.h"
#include "engine/core/component_type.h"
#include "engine/core/type_registry.h"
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

std::string_view memberOf(const engine::CallName& name) { return name.operation; }
std::string_view memberOf(const engine::FieldName& name) { return name.field; }
bool provides(const engine::ComponentType& type, const engine::CallName& name) {
    return type.operation(name.operation) != nullptr;
}
bool provides(const engine::ComponentType& type, const engine::FieldName& name) {
    return type.field(name.field) != nullptr;
}

// Each declared name against the type table: a registered receiver must provide it; a receiver
// not registered yet belongs to a subsystem still to be built.
template <class Name>
void checkDeclared(std::span<const Name> names, const char* kind, ContentCheckResult& result) {
    for (const Name& name : names) {
        const std::string receiver(name.receiver);
        const std::string member(memberOf(name));
        const engine::ComponentType* type = engine::types().find(receiver);
        if (!type) {
            result.waiting.push_back(receiver + "." + member + " (waiting for its subsystem)");
        } else if (!provides(*type, name)) {
            result.errors.push_back({"code", "", std::string("declared ") + kind + " \"" + receiver + "." + member +
                                                     "\": " + receiver + " has no " + kind + " \"" + member + "\""});
        }
    }
}

void checkDeclaredNames(const DeclaredNames& declared, ContentCheckResult& result) {
    checkDeclared(declared.calls, "operation", result);
    checkDeclared(declared.fields, "field", result);
}

// Animation events call an operation by name on the object the clip plays on; some component
// type must have it.
void checkAnimationEvents(ContentCheckResult& result) {
    std::set<std::string, std::less<>> provided;
    for (const std::string& typeName : engine::types().names())
        for (const auto& operation : engine::types().find(typeName)->operations) provided.insert(operation.name);
    const engine::AnimationLibrary& clips = engine::animationLibrary();
    for (const std::string& clipName : clips.clipNames()) {
        const auto clip = clips.findClip(clipName);
        for (std::size_t i = 0; i < clip->events.size(); ++i)
            if (!provided.contains(clip->events[i].operation))
                result.errors.push_back({"clip \"" + clipName + "\"", "/events/" + std::to_string(i) + "/operation",
                                         "no component has operation \"" + clip->events[i].operation + "\""});
    }
}

}  // namespace

ContentCheckResult checkContent(const fs::path& contentRoot, const DeclaredNames& declared) {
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
    checkAnimationEvents(result);
    checkDeclaredNames(declared, result);
    return result;
}

int reportContentCheck(const ContentCheckResult& result, const fs::path& contentRoot, std::ostream& out,
                       std::ostream& err) {
    for (const auto& e : result.errors) err << e.text() << '\n';
    for (const auto& name : result.waiting) out << "not built yet: " << name << '\n';
    out << "checked " << result.filesChecked << " content files under " << contentRoot.string() << ": "
        << result.errors.size() << " errors\n";
    return result.errors.empty() ? 0 : 1;
}
