/*
 * Keeps an object's place in the scene tree, its activation and its components, and passes
 * messages by name along that tree. Parent and child links are raw pointers: setParent detaches
 * first and then links, and a live object without a parent stands in the world's root list
 * instead. The world hears of activation changes and new components only for objects that are live
 * and not dead. One counter shared by all objects rises with each change of parent, so that cached
 * parent chains can be checked.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), transform_(*this), name_(std::move(name)) {}

// The anchor is shared, so its holders can still read alive after the object is gone. It is
// cleared before the members are destroyed, so components already see a dead owner in their
// destructors.
SceneObject::~SceneObject() { anchor_->alive = false; }

namespace {
// Starts at 1, so a cached version of 0 does not match before the first change.
std::uint64_t hierarchyChanges = 1;
}

std::uint64_t SceneObject::hierarchyVersion() { return hierarchyChanges; }
void SceneObject::noteHierarchyChange() { ++hierarchyChanges; }

void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Written before the world is told, so activeInHierarchy already gives the new answer during
    // refreshActivation.
    activeSelf_ = active;
    if (live_ && !isDead()) world_.refreshActivation(*this);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::detachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (live_) {
        auto& roots = world_.roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = nullptr;
    noteHierarchyChange();
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    // Refusing the object itself and its own descendants keeps the tree free of cycles, which
    // would make every walk up the parents endless.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Activation and world pose must be read while the old parent is still linked; after the
    // detach they would be worked out without it.
    const bool wasActive = activeInHierarchy();
    const Vec3 position = transform_.position();
    const Quat rotation = transform_.rotation();
    detachFromParent();
    parent_ = parent;
    noteHierarchyChange();
    if (parent)
        parent->children_.push_back(this);
    else if (live_)
        world_.roots_.push_back(this);
    // Only position and rotation are restored. The local scale stays as it was, so the world scale
    // follows the new parent.
    if (keepWorldPose) transform_.setPositionAndRotation(position, rotation);
    if (live_ && !isDead() && wasActive != activeInHierarchy()) world_.refreshActivation(*this);
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the size itself is a valid index and means last: moving A to 5
    // in A, B, C leaves B, C, clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" finds the same object as "a/b".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            continue;
        }
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (c->name_ == part && !c->isDead()) {
                next = c;
                break;
            }
        at = next;
    }
    // A path that ends where it began, such as "" or "a/..", gives null, as does one that climbs
    // past the root.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component, const ComponentType* type) {
    Component& ref = *component;
    attach(std::move(component), type);
    return ref;
}

void SceneObject::attach(std::unique_ptr<Component> component, const ComponentType* type) {
    component->object_ = this;
    component->type_ = type;
    components_.push_back(std::move(component));
    if (live_ && !isDead()) world_.componentAttached(*components_.back());
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    // Matches the exact registered name; unlike the template version, it does not find a component
    // by its base class.
    for (const auto& c : components_)
        if (c->type() && c->type()->name == typeName && !c->isDead()) return c.get();
    return nullptr;
}

bool SceneObject::deliver(std::string_view operation, const Value& argument) {
    if (isDead() || !activeInHierarchy()) return false;
    bool received = false;
    // Receivers may add components while handling the message; index, not iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.isDead() && c.call(operation, argument)) received = true;
    }
    return received;
}

bool SceneObject::sendMessage(std::string_view operation, const Value& argument, MessageOptions options) {
    const bool received = deliver(operation, argument);
    if (!received && options == MessageOptions::RequireReceiver)
        logError("Message \"" + std::string(operation) + "\" sent to \"" + name_ + "\" has no receiver");
    return received;
}

bool SceneObject::sendMessageUpwards(std::string_view operation, const Value& argument, MessageOptions options) {
    bool received = false;
    // deliver stands before the ||, so each parent is still called after an earlier object has
    // received the message.
    for (SceneObject* o = this; o; o = o->parent_) received = o->deliver(operation, argument) || received;
    if (!received && options == MessageOptions::RequireReceiver)
        logError("Message \"" + std::string(operation) + "\" sent upwards from \"" + name_ + "\" has no receiver");
    return received;
}

}  // namespace engine
