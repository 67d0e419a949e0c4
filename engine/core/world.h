#pragma once
// The running game world: every scene object, the clock, the frame loop, scheduled calls,
// timed sequences and the engine services that join the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component_type.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/random.h"
#include "engine/core/scene_director.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/sequence_runner.h"
#include "engine/core/template_factory.h"
#include "engine/core/world_system.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects created here join the world at once: creation and enable hooks run before the call returns.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // An object that does not join yet, for loaders that fill it first; join with adopt().
    std::unique_ptr<SceneObject> createDetached(std::string name);
    // Joins detached objects (whole trees: roots are those without a parent), roots under
    // `parent` if given. Every object joins first, then all creation hooks run, then all
    // enable hooks. Returns the roots in the order given.
    std::vector<SceneObject*> adopt(std::vector<std::unique_ptr<SceneObject>> objects, SceneObject* parent = nullptr);

    // Marks the object and its children dead now; they leave at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(SceneObject& object, float delaySeconds);
    void destroy(Component& component);
    // Removes dead objects now; the frame loop does this at the end of every frame.
    void removeDead();
    // Destroys every object not kept across scene loads, at once.
    void clearScene();
    void keepAcrossLoads(SceneObject& object);
    bool isKeptAcrossLoads(const SceneObject& object) const;

    // Lookup. By name: inactive objects count; a '/' path walks down from a root.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    std::vector<SceneObject*> roots() const;
    std::size_t objectCount() const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (SceneObject* r : roots())
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // The first component whose type has this name, on active objects; for calls into parts
    // of the game that may not be present.
    Component* findComponentByType(std::string_view typeName) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* r : roots())
            for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // One frame that lasted realSeconds: input, fixed steps, frame hooks, due calls and
    // sequences, after-frame hooks, layout, drawing, end-of-frame sequences, removals, loads.
    void step(double realSeconds);
    // Steps whole frames of frameSeconds until `seconds` of real time have passed.
    void run(double seconds, double frameSeconds = 1.0 / 60.0);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // The one seeded source every random number is drawn from.
    Random& random() { return globalRandom(); }
    InvokeScheduler& invokes() { return invokes_; }
    // Set by the platform when the window opens or changes size; headless runs keep 1280 x 720.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    SequenceRunner& sequences() { return sequences_; }

    void addSystem(WorldSystem& system);
    void removeSystem(WorldSystem& system);

    // The services this world holds, one lookup by type. A service adds itself when it is made
    // and removes itself when it goes; a second one of a type stands in for the first until it goes.
    template <class T>
    void addService(T& service) {
        addService(serviceKey<T>(), &service);
    }
    template <class T>
    void removeService(T& service) {
        removeService(serviceKey<T>(), &service);
    }
    template <class T>
    T* service() const {
        return static_cast<T*>(findService(serviceKey<T>()));
    }
    void setSceneDirector(SceneDirector* director) { director_ = director; }
    void setTemplateFactory(TemplateFactory* factory) { templates_ = factory; }
    // An instance of a content template, or null (nothing set up to make it, or it cannot be made).
    SceneObject* instantiate(std::string_view templateName, SceneObject* parent = nullptr, bool active = true) {
        return templates_ ? templates_->instantiate(*this, templateName, parent, active) : nullptr;
    }
    SceneDirector* sceneDirector() const { return director_; }
    // Focus gained or lost: every active component's focus hook.
    void notifyFocus(bool focused);
    // Marks the start of a new scene for the clock.
    void markSceneLoaded() { clock_.markSceneLoaded(); }

    // Called by objects and components when their activation may have changed.
    void refreshActivation(SceneObject& object);
    void componentAttached(Component& component);

private:
    using ServiceKey = const void*;
    template <class T>
    static ServiceKey serviceKey() {
        static constexpr char key = 0;
        return &key;
    }
    void addService(ServiceKey key, void* service);
    void removeService(ServiceKey key, const void* service);
    void* findService(ServiceKey key) const;

    static bool hookOrder(const Component* a, const Component* b);
    // The first live object, depth-first in hierarchy order, that `match` accepts; inactive
    // objects and what is under them are skipped when activeOnly.
    template <class Match>
    SceneObject* firstDepthFirst(bool activeOnly, Match match) const;
    void refreshComponent(Component& component, bool objectActive);
    // The object's own components only, not its children.
    void refreshComponents(SceneObject& object);
    void runStarts();
    void mergePending();
    void forEachLive(void (Component::*hook)(), bool FrameHooks::*overrides);
    void removeComponent(Component& component);
    void releaseObject(SceneObject& object);
    void runDelayedDestroys();

    Clock clock_;
    Screen screen_;
    InvokeScheduler invokes_;
    SequenceRunner sequences_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> live_;     // joined components in hook order
    std::vector<Component*> pending_;  // joined this frame, merged at the next phase
    std::vector<Component*> unstarted_;  // the live ones whose start hook has not run, in hook order
    std::vector<const SceneObject*> kept_;
    struct DelayedDestroy {
        Ref<SceneObject> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<WorldSystem*> systems_;
    struct Service {
        ServiceKey key;
        void* service;
    };
    std::vector<Service> services_;  // latest last
    SceneDirector* director_ = nullptr;
    TemplateFactory* templates_ = nullptr;
    std::uint64_t nextOrder_ = 1;
    bool anyDead_ = false;

    friend class SceneObject;
};

}  // namespace engine
