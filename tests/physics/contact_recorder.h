/*
 * Turns physics callbacks into text lines that tests can compare. Several recorders may point at
 * one shared list, which then shows the order of events across objects; folding shortens the
 * repeated stay lines.
 */
#pragma once
// A component that writes every physics callback it hears as "<object> <event> <other>".
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace physics_test {

struct ContactRecorder : engine::Component {
    // Not owned: the list must outlive the recorder's callbacks. While it is null no text is
    // written, but collisions are still kept.
    std::vector<std::string>* lines = nullptr;
    std::vector<engine::Collision> collisions;

    void add(const char* what, const engine::Collider& other) {
        if (lines) lines->push_back(object().name() + " " + what + " " + other.object().name());
    }
    void onTriggerEnter(engine::Collider& o) override { add("triggerEnter", o); }
    void onTriggerStay(engine::Collider& o) override { add("triggerStay", o); }
    void onTriggerExit(engine::Collider& o) override { add("triggerExit", o); }
    void onCollisionEnter(const engine::Collision& c) override {
        // Only enters are stored, so the entries count the separate contacts and the first one is
        // the first hit.
        collisions.push_back(c);
        add("collisionEnter", *c.collider);
    }
    void onCollisionStay(const engine::Collision& c) override { add("collisionStay", *c.collider); }
    void onCollisionExit(const engine::Collision& c) override { add("collisionExit", *c.collider); }
};

// The lines with each run of repeated lines folded into one.
inline std::vector<std::string> folded(const std::vector<std::string>& lines) {
    // Only neighbours fold: A A B A becomes A B A. Lines of two recorders that alternate stay as
    // they are, so filter by object first.
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (out.empty() || out.back() != l) out.push_back(l);
    return out;
}

}  // namespace physics_test
