/*
 * Sets up an engine world with physics attached and fills it through short calls. Boxes and
 * spheres are built on a plain placed object, and a Rigidbody is added separately to a collider's
 * own object, so shapes without one serve as fixed scenery.
 */
#pragma once
// A world with physics and helpers to place simple shapes in it.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

namespace physics_test {

struct PhysicsFixture {
    // Must stay above physics, which is constructed from it and, by reverse member order,
    // destroyed before it.
    engine::World world;
    engine::PhysicsWorld physics{world};

    engine::SceneObject& object(const std::string& name, engine::Vec3 position, int layer = 0) {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }
    engine::BoxCollider& box(const std::string& name, engine::Vec3 position, engine::Vec3 size, int layer = 0) {
        engine::SceneObject& o = object(name, position, layer);
        auto& b = o.addComponent<engine::BoxCollider>();
        // Full edge lengths, not half: size 2 centred at z 10 has its near face at 9.
        b.size = size;
        return b;
    }
    engine::SphereCollider& sphere(const std::string& name, engine::Vec3 position, float radius, int layer = 0) {
        engine::SceneObject& o = object(name, position, layer);
        auto& s = o.addComponent<engine::SphereCollider>();
        s.radius = radius;
        return s;
    }
    engine::Rigidbody& body(engine::Collider& c) { return c.object().addComponent<engine::Rigidbody>(); }
    // One fixed step of the default 0.02 s.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.step(0.02);
    }
};

}  // namespace physics_test
