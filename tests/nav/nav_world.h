#pragma once
// A world with a navigation system on the test level, and helpers to step it.
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_types.h"
#include "tests/nav/test_level.h"

namespace navtest {

inline constexpr double frame = 1.0 / 60.0;

struct NavWorld {
    engine::World world;
    engine::NavSystem nav{world};

    NavWorld() {
        engine::registerNavTypes();
        nav.setNavMesh(sharedTestMesh());
    }

    engine::NavAgent& spawnAgent(engine::Vec3 at, const char* name = "agent") {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto& agent = o.addComponent<engine::NavAgent>();
        return agent;
    }

    // Steps frames until done() or maxFrames; returns the frames stepped.
    int stepUntil(const std::function<bool()>& done, int maxFrames) {
        int frames = 0;
        while (frames < maxFrames && !done()) {
            world.step(frame);
            ++frames;
        }
        return frames;
    }
    void stepSeconds(double seconds) { world.run(seconds, frame); }
};

}  // namespace navtest
