#pragma once
// Loading the scenes of a build list, which the game hands in: at once or over several frames,
// replacing every object not kept across loads. A scene that fails to load leaves the current one in place.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/scene_entry.h"
#include "engine/core/scene_director.h"
#include "engine/core/world.h"

namespace engine {

// Creates a template's objects in the world; null (and errors logged) when it cannot.
SceneObject* instantiateTemplate(World& world, ContentLibrary& library, std::string_view templateName,
                                 SceneObject* parent = nullptr, bool active = true);

// Makes templates from a content library for the world's instantiate().
class ContentTemplates : public TemplateFactory {
public:
    ContentTemplates(World& world, ContentLibrary& library);
    ~ContentTemplates() override;
    SceneObject* instantiate(World& world, std::string_view templateName, SceneObject* parent, bool active) override;

private:
    World& world_;
    ContentLibrary& library_;
};

class SceneManager : public SceneDirector {
public:
    SceneManager(World& world, ContentLibrary& library, std::vector<SceneEntry> buildList);
    ~SceneManager() override;

    bool load(int buildIndex) override;
    bool load(std::string_view sceneName) override;
    std::shared_ptr<const LoadProgress> loadInBackground(int buildIndex) override;
    std::shared_ptr<const LoadProgress> loadInBackground(std::string_view sceneName) override;
    int activeSceneIndex() const override { return active_; }
    std::string activeSceneName() const;
    void endOfFrame(World& world) override;

    // Loads now, outside the frame loop (start-up, tools, tests). Errors are logged and returned.
    ContentErrors loadNow(int buildIndex);
    // Builds a scene into a scratch world and reports every error; nothing else changes.
    static ContentErrors validate(ContentLibrary& library, const std::string& file);

    int indexOf(std::string_view sceneName) const;
    const std::vector<SceneEntry>& buildList() const { return buildList_; }

private:
    struct Background;
    void stepBackground();
    void abandonBackground();

    World& world_;
    ContentLibrary& library_;
    std::vector<SceneEntry> buildList_;
    int active_ = -1;
    std::optional<int> requested_;
    std::unique_ptr<Background> background_;
};

}  // namespace engine
