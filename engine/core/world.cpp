/*
 * Owns the scene objects and drives each frame. Objects join through adopt(), their components
 * wait in pending_, and mergePending() moves them into live_ and unstarted_, both kept in hook
 * order. Destroying only marks things dead; removeDead() later runs their last hooks and frees
 * them, so the raw pointers in these lists stay valid while a frame's hooks run. step() fixes the
 * order: starts, fixed steps, updates, due calls and sequences, drawing, then removal.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component_type.h"

namespace engine {
// Lower type order goes first, then whichever joined earlier; a component without a type counts as
// order 0. So a type of order -10 runs before a typeless component even if it joined later.
bool World::hookOrder(const Component* a, const Component* b) {
    const int oa = a->type() ? a->type()->order : 0;
    const int ob = b->type() ? b->type()->order : 0;
    return oa != ob ? oa < ob : a->order_ < b->order_;
}

// clock_ is declared before both members, so it is already constructed when they receive it.
World::World() : invokes_(clock_), sequences_(clock_) {}

World::~World() {
    // Sequences and scheduled calls end first, then the roots are marked and removeDead() runs the
    // last disable and destroy hooks while the world's members still exist.
    sequences_.stopEverything();
    invokes_.cancelEverything();
    for (SceneObject* r : roots()) destroy(*r);
    removeDead();
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    std::vector<std::unique_ptr<SceneObject>> one;
    one.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    // A single object without a parent always comes back as the one root, so front() is valid.
    return *adopt(std::move(one), parent).front();
}

std::unique_ptr<SceneObject> World::createDetached(std::string name) {
    return std::make_unique<SceneObject>(*this, std::move(name));
}

std::vector<SceneObject*> World::adopt(std::vector<std::unique_ptr<SceneObject>> objects, SceneObject* parent) {
    std::vector<SceneObject*> joined;
    std::vector<SceneObject*> roots;
    joined.reserve(objects.size());
    for (auto& o : objects) {
        SceneObject* object = o.get();
        joined.push_back(object);
        objects_.push_back(std::move(o));
        // An object that already has a parent arrived inside a tree and keeps its place; only tree
        // tops are linked and returned.
        if (object->parent_) continue;
        roots.push_back(object);
        if (parent) {
            parent->children_.push_back(object);
            object->parent_ = parent;
            SceneObject::noteHierarchyChange();
        } else {
            roots_.push_back(object);
        }
    }
    // Everything is made live and numbered before the first hook, so components that a creation
    // hook adds get later order numbers than the whole batch.
    for (SceneObject* o : joined) {
        o->live_ = true;
        for (auto& c : o->components_) {
            c->order_ = nextOrder_++;
            pending_.push_back(c.get());
        }
    }
    // Creation hooks for everything first, then enable hooks.
    for (SceneObject* o : joined)
        if (o->activeInHierarchy())
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                // Fetched by index each turn because onCreate() may add components and move the
                // list's storage. Those were already created on attachment, and created_ makes
                // this loop pass over them.
                Component& c = *o->components_[i];
                if (!c.created_ && !c.isDead()) {
                    c.created_ = true;
                    c.onCreate();
                }
            }
    // Creation hooks may have reparented objects or destroyed a root (a template that takes
    // itself apart), so every joined object is brought up to date on its own, parents first.
    for (SceneObject* o : joined)
        if (!o->isDead()) refreshComponents(*o);
    return roots;
}

// Frame hooks wait for the next merge, but on a live, active object the creation and enable hooks
// run before this returns.
void World::componentAttached(Component& component) {
    component.order_ = nextOrder_++;
    pending_.push_back(&component);
    refreshActivation(component.object());
}

// Brings one component's hooks in line with its state. enableHooked_ remembers which hook it last
// received, so repeated calls with nothing changed fire nothing.
void World::refreshComponent(Component& c, bool objectActive) {
    if (c.isDead()) return;
    if (objectActive && !c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Worked out after onCreate(), which may have disabled or destroyed the component; it then
    // gets no enable hook.
    const bool wantEnabled = objectActive && c.enabled_ && !c.isDead();
    if (wantEnabled && !c.enableHooked_) {
        // Set before the hook, so a nested refresh started from onEnable() does not call it again.
        c.enableHooked_ = true;
        c.onEnable();
    } else if (!wantEnabled && c.enableHooked_) {
        c.enableHooked_ = false;
        c.onDisable();
    }
}

void World::refreshComponents(SceneObject& object) {
    if (!object.live_ || object.isDead()) return;
    const bool active = object.activeInHierarchy();
    // Going inactive stops the sequences of these components; their scheduled calls in invokes_
    // are left alone.
    if (!active)
        for (auto& c : object.components_) sequences_.stopAll(c.get());
    for (std::size_t i = 0; i < object.components_.size(); ++i) refreshComponent(*object.components_[i], active);
}

void World::refreshActivation(SceneObject& object) {
    if (!object.live_ || object.isDead()) return;
    refreshComponents(object);
    // Children may be reparented by hooks; walk a copy, kept on one stack that the nested calls
    // share (by index: they grow it), so switching a pooled object on costs no heap.
    thread_local std::vector<SceneObject*> walking;
    // This call owns only the slice from first to last. If three children fill 0 to 2 and one of
    // them has two of its own, the nested call uses 3 and 4, then shrinks the stack back to 3.
    const std::size_t first = walking.size();
    walking.insert(walking.end(), object.children_.begin(), object.children_.end());
    const std::size_t last = walking.size();
    for (std::size_t i = first; i < last; ++i) {
        SceneObject* child = walking[i];
        // Skips a child that a hook has moved elsewhere, and one switched off itself, since it is
        // inactive whatever its parent does.
        if (child->parent_ == &object && child->activeSelf_) refreshActivation(*child);
    }
    walking.resize(first);
}

// Marks the whole subtree with an explicit stack and runs no disable or destroy hooks; those wait
// for removeDead(). A second call on a dead object does nothing.
void World::destroy(SceneObject& object) {
    if (object.isDead()) return;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->dying_ = true;
        o->anchor_->alive = false;
        for (auto& c : o->components_) {
            c->dying_ = true;
            c->anchor_->alive = false;
            sequences_.stopAll(c.get());
            invokes_.cancelAll(*c);
        }
        for (SceneObject* child : o->children_) stack.push_back(child);
    }
    anyDead_ = true;
}

void World::destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) return destroy(object);
    // A delay of 2 at time 10.5 is due at 12.5. The Ref lets the target die sooner, in which case
    // the entry is dropped when it falls due.
    delayedDestroys_.push_back({Ref<SceneObject>(&object), clock_.time() + delaySeconds});
}

void World::destroy(Component& component) {
    if (component.isDead()) return;
    component.dying_ = true;
    component.anchor_->alive = false;
    sequences_.stopAll(&component);
    invokes_.cancelAll(component);
    anyDead_ = true;
}

// Disable comes before destroy, and a component whose onCreate() never ran gets neither.
void World::removeComponent(Component& c) {
    if (c.enableHooked_) {
        c.enableHooked_ = false;
        c.onDisable();
    }
    if (c.created_) c.onDestroy();
}

void World::removeDead() {
    while (anyDead_) {
        // Cleared before the hooks run, so anything they destroy sets it again and brings another
        // round.
        anyDead_ = false;
        // Take this round's dead first; hooks below may destroy more, for the next round.
        std::vector<SceneObject*> dyingObjects;
        std::vector<Component*> dyingComponents;
        for (auto& o : objects_) {
            if (o->dying_ && !o->removed_) {
                // removed_ marks this round's dead. Something a hook kills below is dying_ but not
                // removed_, so the erasures leave it for the next round, when its own hooks run.
                o->removed_ = true;
                dyingObjects.push_back(o.get());
            }
            for (auto& c : o->components_)
                if (c->dying_ && !c->removed_) {
                    c->removed_ = true;
                    dyingComponents.push_back(c.get());
                }
        }
        // All hooks of the round run before anything is freed, so they can still reach the other
        // dying components and objects.
        for (Component* c : dyingComponents) removeComponent(*c);

        auto removed = [](const Component* c) { return c->removed_; };
        // The raw pointer lists are purged before the owning lists below, because the predicate
        // reads through each pointer and would otherwise touch freed components.
        live_.erase(std::remove_if(live_.begin(), live_.end(), removed), live_.end());
        std::erase_if(unstarted_, removed);
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), removed), pending_.end());
        for (auto& o : objects_) {
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->removed_; }), list.end());
        }
        // Dead roots leave in one pass; a dead child leaves its parent only when that parent lives on.
        std::erase_if(roots_, [](const SceneObject* o) { return o->removed_; });
        for (SceneObject* o : dyingObjects) {
            // Detaching is skipped under a parent that is also leaving, as that parent's child
            // list is cleared whole.
            if (o->parent_ && !o->parent_->removed_) o->detachFromParent();
            o->parent_ = nullptr;
            SceneObject::noteHierarchyChange();
            o->children_.clear();
        }
        kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [](const SceneObject* o) { return o->removed_; }),
                    kept_.end());
        // Objects are freed last, once the roots, parents and kept list no longer point to them.
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->removed_; }),
                       objects_.end());
    }
}

void World::clearScene() {
    for (SceneObject* r : roots())
        if (!isKeptAcrossLoads(*r)) destroy(*r);
    // Drops every waiting timed destroy, whatever its target.
    delayedDestroys_.clear();
    removeDead();
}

void World::keepAcrossLoads(SceneObject& object) {
    // Keeping works by root, because clearScene() looks only at roots: keeping a child keeps its
    // whole tree.
    SceneObject* r = object.root();
    if (!isKeptAcrossLoads(*r)) kept_.push_back(r);
}

bool World::isKeptAcrossLoads(const SceneObject& object) const {
    return std::find(kept_.begin(), kept_.end(), &object) != kept_.end();
}

template <class Match>
SceneObject* World::firstDepthFirst(bool activeOnly, Match match) const {
    // Pushed in reverse so the first root is popped first. Roots A and B, with C and D under A,
    // are visited as A, C, D, B.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->isDead() || (activeOnly && !o->activeSelf())) continue;
        if (match(*o)) return o;
        stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
    }
    return nullptr;
}

SceneObject* World::find(std::string_view nameOrPath) const {
    std::string_view first = nameOrPath;
    std::string_view rest;
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    if (isPath) {
        if (first.starts_with('/')) first.remove_prefix(1);
        const auto slash = first.find('/');
        // "/a/b/c" gives first "a" and rest "b/c"; "/a" leaves rest empty and returns the root
        // itself. Among roots sharing a name, the search goes on until one has the rest of the
        // path.
        rest = slash == std::string_view::npos ? std::string_view{} : first.substr(slash + 1);
        first = first.substr(0, slash);
        for (SceneObject* r : roots_)
            if (!r->isDead() && r->name() == first) {
                if (rest.empty()) return r;
                if (SceneObject* hit = r->findChild(rest)) return hit;
            }
        return nullptr;
    }
    // Inactive objects count when looking up by name.
    return firstDepthFirst(false, [&](SceneObject& o) { return o.name() == nameOrPath; });
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    firstDepthFirst(true, [&](SceneObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        // Never accepting a match makes the walk visit every active object.
        return false;
    });
    return out;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    return firstDepthFirst(true, [&](SceneObject& o) { return o.tag() == tag; });
}

Component* World::findComponentByType(std::string_view typeName) const {
    Component* found = nullptr;
    firstDepthFirst(true, [&](SceneObject& o) { return (found = o.getComponent(typeName)) != nullptr; });
    return found;
}

// Returns a fresh list, so callers can destroy or move roots while looping over it.
std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (SceneObject* r : roots_)
        if (!r->isDead()) out.push_back(r);
    return out;
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->live_ && !o->isDead(); }));
}

void World::mergePending() {
    if (pending_.empty()) return;
    // Only the newcomers need sorting; live_ and unstarted_ are already in hook order, so a linear
    // merge keeps them so.
    std::sort(pending_.begin(), pending_.end(), hookOrder);
    std::vector<Component*> merged;
    merged.reserve(live_.size() + pending_.size());
    std::merge(live_.begin(), live_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged), hookOrder);
    live_ = std::move(merged);
    std::vector<Component*> waiting;
    waiting.reserve(unstarted_.size() + pending_.size());
    std::merge(unstarted_.begin(), unstarted_.end(), pending_.begin(), pending_.end(), std::back_inserter(waiting),
               hookOrder);
    unstarted_ = std::move(waiting);
    pending_.clear();
}

void World::runStarts() {
    mergePending();
    // Start hooks can create components; those start on the next pass.
    bool anyStarted = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component& c = *unstarted_[i];
        // A component that is disabled now stays in unstarted_ and is tried again on each pass
        // until it is active.
        if (!c.started_ && c.isActiveAndEnabled()) {
            c.started_ = true;
            c.onStart();
            anyStarted = true;
        }
    }
    // Erased after the loop, so the indexes above do not shift under it.
    if (anyStarted) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void World::forEachLive(void (Component::*hook)(), bool FrameHooks::*overrides) {
    mergePending();
    // The count is fixed up front, and the second test in the loop guards against the list
    // shrinking under a hook.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count && i < live_.size(); ++i) {
        Component& c = *live_[i];
        // Types that do not override this hook are skipped without a call; a component without a
        // type is always called.
        if (c.type_ && !(c.type_->hooks.*overrides)) continue;
        // No frame hook comes before onStart(). A component made in onUpdate() is created at once
        // but sits out this frame's onLateUpdate(), as starts run again only next frame.
        if (c.started_ && c.isActiveAndEnabled()) (c.*hook)();
    }
}

void World::runDelayedDestroys() {
    const double now = clock_.time();
    // Entries not yet due move to the front; partition does not preserve order, so those due
    // together may fire in any order.
    auto due = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                              [now](const DelayedDestroy& d) { return d.due > now; });
    std::vector<DelayedDestroy> fire(due, delayedDestroys_.end());
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (auto& d : fire)
        if (SceneObject* o = d.target.get()) destroy(*o);
}

void World::step(double realSeconds) {
    clock_.beginFrame(realSeconds);
    // Starts what joined since the last frame, before any fixed step sees it.
    runStarts();
    for (WorldSystem* s : systems_) s->beginFrame(*this);

    while (clock_.nextFixedStep()) {
        forEachLive(&Component::onFixedUpdate, &FrameHooks::fixedUpdate);
        for (WorldSystem* s : systems_) s->fixedStep(*this);
        clock_.leaveFixedStep();
    }

    // Run again so that components made during the fixed steps are started before this frame's
    // updates.
    runStarts();
    forEachLive(&Component::onUpdate, &FrameHooks::update);
    invokes_.runDue();
    // Comes before the sequences resume, so an object whose time is up has its sequences stopped
    // rather than run once more.
    runDelayedDestroys();
    sequences_.resumeDue();
    forEachLive(&Component::onLateUpdate, &FrameHooks::lateUpdate);
    for (WorldSystem* s : systems_) s->layout(*this);
    for (WorldSystem* s : systems_) s->draw(*this);
    sequences_.resumeEndOfFrame();
    // Waits until drawing and end-of-frame sequences are done, and comes before the director,
    // which then finds the dead already gone.
    removeDead();
    if (director_) director_->endOfFrame(*this);
}

void World::run(double seconds, double frameSeconds) {
    // Rounds to the nearest whole frame, so a quotient just under 60 still gives 60. One second in
    // 0.3 second frames is 3.33, so 3 frames run. frameSeconds must not be zero.
    const auto frames = static_cast<long long>(seconds / frameSeconds + 0.5);
    for (long long i = 0; i < frames; ++i) step(frameSeconds);
}

void World::addSystem(WorldSystem& system) {
    // Adding a system twice has no effect; otherwise it would run twice in each phase. Systems run
    // in the order they were added.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::removeSystem(WorldSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void World::addService(ServiceKey key, void* service) { services_.push_back({key, service}); }

void World::removeService(ServiceKey key, const void* service) {
    // Matches the key and the instance, so removing an older service leaves a newer one of the
    // same type in place.
    std::erase_if(services_, [&](const Service& s) { return s.key == key && s.service == service; });
}

void* World::findService(ServiceKey key) const {
    // Searched from the back, so the latest service of a type wins.
    for (auto it = services_.rbegin(); it != services_.rend(); ++it)
        if (it->key == key) return it->service;
    return nullptr;
}

// Unlike the frame hooks, this also reaches active components that have not started yet.
void World::notifyFocus(bool focused) {
    mergePending();
    for (std::size_t i = 0; i < live_.size(); ++i)
        if (live_[i]->isActiveAndEnabled()) live_[i]->onFocus(focused);
}

}  // namespace engine
