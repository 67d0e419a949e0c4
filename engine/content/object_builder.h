#pragma once
// Builds scene objects from content descriptions in three steps: make the objects, set their
// fields (references resolve once every object exists), then join them to the world. Any
// error stops the join, so nothing is half-loaded.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_library.h"
#include "engine/core/content_value.h"
#include "engine/core/field_context.h"
#include "engine/core/world.h"

namespace engine {

class ObjectBuilder : private FieldContext {
public:
    ObjectBuilder(World& world, ContentLibrary& library);

    // Step 1: makes the objects of one description (which may name a template). False on error.
    bool add(const ContentValue& description, const std::string& file, const std::string& jsonPath);
    // A template by name, as a whole tree.
    bool addTemplate(std::string_view templateName);
    // Step 2: sets every component field. False on error.
    bool applyFields();
    // Step 3: joins every tree to the world, under parent if given. Returns the roots.
    std::vector<SceneObject*> commit(SceneObject* parent = nullptr);

    // A scene being built replaces the current one: references may only reach objects kept across loads.
    void setReplacingScene(bool replacing) { replacingScene_ = replacing; }
    // A template checked on its own: absolute paths to objects outside it are left unresolved,
    // since the scenes that hold it provide them (and are checked with them).
    void setCheckingTemplateAlone(bool alone) { templateAlone_ = alone; }

    const ContentErrors& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    // The roots made so far, before they join the world (for settings such as positions).
    std::vector<SceneObject*> pendingRoots() const;

private:
    struct Tree {
        std::unique_ptr<SceneObject> root;
        std::vector<std::unique_ptr<SceneObject>> descendants;
    };
    struct Assignment {
        Component* component;
        const ContentValue* fields;  // the component description; "type" and "enabled" are skipped
        std::string file;
        std::string path;
    };

    SceneObject* build(const ContentValue& desc, const std::string& file, const std::string& path, Tree& tree,
                       SceneObject* parent, int depth);
    bool buildComponents(const ContentValue& list, SceneObject& object, const std::string& file,
                         const std::string& path);
    void queueOverrides(const ContentValue& overrides, SceneObject& object, const std::string& file,
                        const std::string& path);
    bool applyTransform(const ContentValue& desc, SceneObject& object, const std::string& file, const std::string& path);
    void error(const std::string& file, const std::string& path, std::string message);

    // FieldContext
    SceneObject* resolveObject(std::string_view path) override;
    SceneObject* findInWorld(std::string_view path) const;
    bool assetExists(std::string_view kind, std::string_view name) const override;
    bool acceptsUnresolved(std::string_view path) const override { return templateAlone_ && path.starts_with('/'); }
    void expected(std::string_view what, std::string_view found) override;
    void fail(std::string message) override;
    void push(std::string segment) override { pathStack_.push_back(std::move(segment)); }
    void pop() override { pathStack_.pop_back(); }
    std::string currentPath() const;

    World& world_;
    ContentLibrary& library_;
    ContentErrors errors_;
    std::vector<Tree> trees_;
    std::vector<Assignment> assignments_;
    std::vector<std::string> expanding_;  // templates being expanded, outermost first
    std::set<std::string> reportedLoops_;
    int objectDepth_ = 0;  // children levels above the object being built
    bool replacingScene_ = false;
    bool templateAlone_ = false;
    // While fields are set: the object being loaded and where its values stand.
    SceneObject* current_ = nullptr;
    std::string currentFile_;
    std::vector<std::string> pathStack_;
};

}  // namespace engine
