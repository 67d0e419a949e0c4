#pragma once
// The primitive colliders. Their fields may change at run time; the shape is rebuilt at the next step.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1.0f, 1.0f, 1.0f};

    ColliderShape shape(Vec3 lossyScale) const override;
    static void describe(TypeBuilder<BoxCollider>& b);
};

class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

    ColliderShape shape(Vec3 lossyScale) const override;
    static void describe(TypeBuilder<SphereCollider>& b);
};

class CapsuleCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // the long axis: 0 = X, 1 = Y, 2 = Z

    ColliderShape shape(Vec3 lossyScale) const override;
    static void describe(TypeBuilder<CapsuleCollider>& b);
};

}  // namespace engine
