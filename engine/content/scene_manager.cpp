/*
 * Turns the files of the build list into live objects. Whichever way a scene is loaded, it takes
 * the same path: the library supplies the parsed file, buildObjects checks its keys and feeds an
 * ObjectBuilder, the builder applies fields, and the world is cleared and the objects committed if
 * no error was collected. load and loadInBackground merely record what is wanted; endOfFrame then
 * does an immediate load whole, or one stage of a background load. An immediate request displaces
 * a background one. Templates use the same builder but join the current scene.
 */
#include "engine/content/scene_manager.h"

#include "engine/content/object_builder.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A physics step outside this range either stalls the frame in thousands of steps or makes the
// simulation meaningless.
constexpr double kMinFixedStep = 0.001;
constexpr double kMaxFixedStep = 0.1;

void logErrors(const ContentErrors& errors) {
    for (const auto& e : errors) logError(e.text());
}

// Checks the scene file's own keys and builds its objects, without joining them.
struct SceneBuild {
    // Null until buildObjects runs, so it stays null when the library returned no scene.
    std::unique_ptr<ObjectBuilder> builder;
    // Empty when the scene does not set a step; the clock then keeps the one it has.
    std::optional<float> fixedStep;
    ContentErrors errors;  // file-level errors; the builder keeps its own
};

// False means that settings is not an object at all. A bad key inside it still gives true, so
// errors are judged by out.errors and not by this result.
bool readSettings(const ContentValue& settings, const std::string& file, SceneBuild& out) {
    if (!settings.isObject()) {
        out.errors.push_back({file, "/settings", std::string("expected an object, found ") + settings.kindName()});
        return false;
    }
    for (const auto& [key, value] : settings.object()) {
        // Both ends of the range are accepted. 0.02 is stored, while 0.5 or a string fails here
        // and falls to the next branch, which reports it under the same key.
        if (key == "fixedStep" && value.isNumber() && value.number() >= kMinFixedStep &&
            value.number() <= kMaxFixedStep) {
            out.fixedStep = static_cast<float>(value.number());
        } else if (key == "fixedStep") {
            out.errors.push_back({file, "/settings/fixedStep", "expected a number of seconds from 0.001 to 0.1"});
        } else {
            out.errors.push_back({file, "/settings/" + key, "unknown scene setting \"" + key + "\""});
        }
    }
    return true;
}

// Keeps going after an error so that one load reports as many problems as possible. The objects
// stay in the builder; committing them is left to the caller.
void buildObjects(World& world, ContentLibrary& library, const ContentValue& scene, const std::string& file,
                  SceneBuild& out) {
    out.builder = std::make_unique<ObjectBuilder>(world, library);
    out.builder->setReplacingScene(true);
    if (!scene.isObject()) {
        out.errors.push_back({file, "", std::string("expected a scene object, found ") + scene.kindName()});
        return;
    }
    for (const auto& [key, value] : scene.object()) {
        if (key == "name") {
            if (!value.isString()) out.errors.push_back({file, "/name", "expected a string"});
        } else if (key == "settings") {
            readSettings(value, file, out);
        } else if (key == "objects") {
            if (!value.isArray()) {
                out.errors.push_back({file, "/objects", std::string("expected an array, found ") + value.kindName()});
                continue;
            }
            // The index goes into the path given to the builder, so the third object is known as
            // "/objects/2".
            for (std::size_t i = 0; i < value.array().size(); ++i)
                out.builder->add(value.array()[i], file, "/objects/" + std::to_string(i));
        } else {
            out.errors.push_back({file, "/" + key, "unknown key \"" + key + "\" in a scene"});
        }
    }
}

// File-level errors come first, then the builder's. An empty result is the condition for
// committing, and it relies on the library adding an error whenever it returns no scene, since the
// builder is then null.
ContentErrors allErrors(const SceneBuild& build) {
    ContentErrors errors = build.errors;
    if (build.builder) errors.insert(errors.end(), build.builder->errors().begin(), build.builder->errors().end());
    return errors;
}

}  // namespace

SceneObject* instantiateTemplate(World& world, ContentLibrary& library, std::string_view templateName,
                                 SceneObject* parent, bool active) {
    ObjectBuilder builder(world, library);
    if (builder.addTemplate(templateName) && builder.applyFields()) {
        // Done before the commit, so the roots are already inactive when they join. Children need
        // no call of their own, as activity is judged through the hierarchy.
        if (!active)
            for (SceneObject* r : builder.pendingRoots()) r->setActive(false);
        const auto roots = builder.commit(parent);
        // The caller gets the first root alone, even if the commit yields several.
        return roots.empty() ? nullptr : roots.front();
    }
    logErrors(builder.errors());
    return nullptr;
}

// The world is given this object's address, so it must stay in place while registered, and the
// world and library must outlive it.
ContentTemplates::ContentTemplates(World& world, ContentLibrary& library) : world_(world), library_(library) {
    world_.setTemplateFactory(this);
}

ContentTemplates::~ContentTemplates() { world_.setTemplateFactory(nullptr); }

// Builds into the world passed in; the stored one serves for registration.
SceneObject* ContentTemplates::instantiate(World& world, std::string_view templateName, SceneObject* parent,
                                           bool active) {
    return instantiateTemplate(world, library_, templateName, parent, active);
}

// State of one load spread over frames. Stage 0 reads the file, 1 builds the objects, 2 applies
// fields, and 3 commits or reports.
struct SceneManager::Background {
    int index = -1;
    int stage = 0;
    // Shared with the caller, who can still read the outcome after this struct is gone.
    std::shared_ptr<LoadProgress> progress = std::make_shared<LoadProgress>();
    // Not owned. It is set in stage 0 and read a frame later, so the library must keep the parsed
    // file in place between the two.
    const ContentValue* scene = nullptr;
    SceneBuild build;
};

SceneManager::SceneManager(World& world, ContentLibrary& library, std::vector<SceneEntry> buildList)
    : world_(world), library_(library), buildList_(std::move(buildList)) {
    world_.setSceneDirector(this);
}

SceneManager::~SceneManager() {
    // Clears the registration only if it is still this manager's, so that destroying a replaced
    // manager does not unregister its successor.
    if (world_.sceneDirector() == this) world_.setSceneDirector(nullptr);
}

// With duplicate names the earliest entry wins; -1 means not found.
int SceneManager::indexOf(std::string_view sceneName) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == sceneName) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::activeSceneName() const {
    return active_ >= 0 && active_ < static_cast<int>(buildList_.size()) ? buildList_[active_].name : std::string();
}

// Only notes the index, so the caller goes on running in the old scene until endOfFrame. True
// means the index is valid, not that the scene will load. A second call in the same frame
// overrides the first.
bool SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logError("No scene with build index " + std::to_string(buildIndex));
        return false;
    }
    requested_ = buildIndex;
    return true;
}

bool SceneManager::load(std::string_view sceneName) {
    const int index = indexOf(sceneName);
    if (index < 0) {
        logError("No scene named \"" + std::string(sceneName) + "\" in the build list");
        return false;
    }
    return load(index);
}

std::shared_ptr<const LoadProgress> SceneManager::loadInBackground(int buildIndex) {
    auto bg = std::make_unique<Background>();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logError("No scene with build index " + std::to_string(buildIndex));
        // Handed back as already ended, so a caller waiting for done does not wait forever. A load
        // in progress is left undisturbed.
        bg->progress->failed = bg->progress->done = true;
        return bg->progress;
    }
    bg->index = buildIndex;
    // Taken before the move below, which leaves bg empty.
    auto progress = bg->progress;
    abandonBackground();
    background_ = std::move(bg);
    return progress;
}

std::shared_ptr<const LoadProgress> SceneManager::loadInBackground(std::string_view sceneName) {
    const int index = indexOf(sceneName);
    if (index < 0) {
        logError("No scene named \"" + std::string(sceneName) + "\" in the build list");
        auto failed = std::make_shared<LoadProgress>();
        failed->failed = failed->done = true;
        return failed;
    }
    return loadInBackground(index);
}

ContentErrors SceneManager::loadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logError("No scene with build index " + std::to_string(buildIndex));
        return {{"", "", "no scene with build index " + std::to_string(buildIndex)}};
    }
    const std::string& file = buildList_[buildIndex].file;
    SceneBuild build;
    const ContentValue* scene = library_.file(file, build.errors);
    if (scene) buildObjects(world_, library_, *scene, file, build);
    // Skipped after file-level errors, as nothing will be committed then.
    if (build.errors.empty() && build.builder) build.builder->applyFields();
    ContentErrors errors = allErrors(build);
    if (!errors.empty()) {
        logError("Scene \"" + buildList_[buildIndex].name + "\" was not loaded:");
        logErrors(errors);
        return errors;
    }
    // Everything that can be rejected has been by now, which is why a failed load leaves the old
    // scene intact. The step and active index are set before the commit, so whatever the commit
    // runs sees the new scene's values.
    world_.clearScene();
    if (build.fixedStep) world_.clock().setFixedDeltaTime(*build.fixedStep);
    active_ = buildIndex;
    world_.markSceneLoaded();
    build.builder->commit();
    return {};
}

// Nothing is committed, and the scratch world goes away on return. It is declared before the build
// so that the builder working on it is destroyed first.
ContentErrors SceneManager::validate(ContentLibrary& library, const std::string& file) {
    World scratch;
    SceneBuild build;
    const ContentValue* scene = library.file(file, build.errors);
    if (scene) buildObjects(scratch, library, *scene, file, build);
    // Unlike a real load, this applies fields even after file-level errors, to find more problems
    // in one run.
    if (build.builder) build.builder->applyFields();
    return allErrors(build);
}

// Runs one stage per call and needs background_ to be set. A load without errors takes four calls,
// showing 0.3, 0.6, 0.9 and then 1.0.
void SceneManager::stepBackground() {
    Background& bg = *background_;
    const std::string& file = buildList_[bg.index].file;
    switch (bg.stage) {
        case 0:
            bg.scene = library_.file(file, bg.build.errors);
            bg.progress->progress = 0.3f;
            break;
        case 1:
            if (bg.scene) buildObjects(world_, library_, *bg.scene, file, bg.build);
            bg.progress->progress = 0.6f;
            break;
        case 2:
            if (bg.build.errors.empty() && bg.build.builder) bg.build.builder->applyFields();
            bg.progress->progress = 0.9f;
            break;
        default: {
            const ContentErrors errors = allErrors(bg.build);
            if (!errors.empty()) {
                logError("Scene \"" + buildList_[bg.index].name + "\" was not loaded:");
                logErrors(errors);
                bg.progress->failed = true;
            } else {
                world_.clearScene();
                if (bg.build.fixedStep) world_.clock().setFixedDeltaTime(*bg.build.fixedStep);
                active_ = bg.index;
                world_.markSceneLoaded();
                bg.build.builder->commit();
                bg.progress->progress = 1.0f;
            }
            bg.progress->done = true;
            // Destroys what bg refers to, so the function must return here without reaching the
            // stage update below.
            background_.reset();
            return;
        }
    }
    // A file that cannot be read in stage 0 goes straight to stage 3 and is reported by the second
    // call. Errors held by the builder do not shorten the path; they surface in the last stage.
    if (!bg.build.errors.empty()) bg.stage = 3;  // report at once
    else ++bg.stage;
}

void SceneManager::abandonBackground() {
    // Whoever waits on a replaced load must still see it end.
    if (!background_) return;
    background_->progress->failed = true;
    background_->progress->done = true;
    background_.reset();
}

void SceneManager::endOfFrame(World&) {
    if (requested_) {
        const int index = *requested_;
        // Cleared before loading, so a load requested while the new scene is being set up is kept
        // for the next end of frame.
        requested_.reset();
        abandonBackground();
        loadNow(index);
        return;
    }
    if (background_) stepBackground();
}

}  // namespace engine
