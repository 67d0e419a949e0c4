#pragma once
// A component: behaviour and data attached to a scene object. The world calls its hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace engine {

class SceneObject;
class World;
class Transform;
struct ComponentType;
class Collider;
struct Collision;
template <class T>
class TypeBuilder;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType* type() const { return type_; }
    std::string_view typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool isDead() const { return !anchor_->alive || dying_; }
    std::shared_ptr<const Anchor> anchor() const { return anchor_; }

    // Named operations of this component's type (declared in its type table).
    bool call(std::string_view operation, const Value& argument = {});
    bool hasOperation(std::string_view operation) const;

    // Calls scheduled by name, in game time.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float rate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // Timed sequences owned by this component; they end when the object is deactivated or destroyed.
    SequenceId startSequence(Sequence sequence, std::string_view name = {});
    void stopSequence(std::string_view name);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    // Hooks. Creation runs once, when the object is first active; enable and disable follow
    // the component's enabled flag and the object's activation; start runs once before the first frame hook.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onFocus(bool /*focused*/) {}

    // Physics callbacks, delivered to the components of both objects.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::shared_ptr<Anchor> anchor_ = std::make_shared<Anchor>();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableHooked_ = false;  // onEnable ran without a matching onDisable
    bool dying_ = false;
    bool removed_ = false;      // its removal hooks have run
    std::uint64_t order_ = 0;    // creation sequence, ties broken by it
};

}  // namespace engine
