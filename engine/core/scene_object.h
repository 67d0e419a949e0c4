#pragma once
// A scene object: name, tag, layer, activation, a place in the hierarchy, and its components.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"

namespace engine {

class World;
struct ComponentType;
template <class T>
const ComponentType* typeOf();

enum class MessageOptions { RequireReceiver, DontRequireReceiver };

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers are 0 to 31; other values are clamped into that range.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    bool isDead() const { return !anchor_->alive || dying_; }
    std::shared_ptr<const Anchor> anchor() const { return anchor_; }

    // Hierarchy. Children keep the order they were added in; keepWorldPose keeps the world pose.
    SceneObject* parent() const { return parent_; }
    SceneObject* root();
    std::span<SceneObject* const> children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const SceneObject& ancestor) const;
    // Changes whenever any object anywhere gains, loses or changes its parent: a caller that keeps
    // a chain of parents (Transform::ancestry) knows it is still true while this stays the same.
    static std::uint64_t hierarchyVersion();
    // A direct child by name, or a path of names separated by '/'. Inactive children count.
    SceneObject* findChild(std::string_view path) const;

    // Components.
    template <class T, class... Args>
        requires std::is_base_of_v<Component, T>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned), typeOf<T>());
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component, const ComponentType* type);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDead()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDead()) out.push_back(t);
        return out;
    }
    // Self first, then children depth-first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    // Messages by name: every component of this object with that operation receives it.
    // With RequireReceiver, a message nobody takes is logged.
    bool sendMessage(std::string_view operation, const Value& argument = {},
                     MessageOptions options = MessageOptions::RequireReceiver);
    // The same, then to each parent in turn up to the root.
    bool sendMessageUpwards(std::string_view operation, const Value& argument = {},
                            MessageOptions options = MessageOptions::RequireReceiver);

private:
    friend class World;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        collectBelow<T>(out, includeInactive);
    }
    // Under an object already known to count, a child counts when it is active itself.
    template <class T>
    void collectBelow(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDead()) out.push_back(t);
        for (const SceneObject* c : children_)
            if (includeInactive || c->activeSelf_) c->collectBelow<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component, const ComponentType* type);
    bool deliver(std::string_view operation, const Value& argument);
    void detachFromParent();
    static void noteHierarchyChange();

    // What a walk up the hierarchy reads (the local pose, the parent, the layer) shares the first
    // cache line: the physics step walks thousands of these a step.
    World& world_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool dying_ = false;
    bool removed_ = false;
    bool live_ = false;  // joined the world: hooks may run
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Anchor> anchor_ = std::make_shared<Anchor>();
};

}  // namespace engine
