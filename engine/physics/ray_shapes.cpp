// Exact ray tests against the primitive shapes, in the shape's own frame. Far cheaper than a
// general convex cast, and exact on box edges, where Bullet rounds by the collision margin.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

// Solves the ray-sphere quadratic with its leading term taken as 1, so d must be unit length. With
// r = 1 at the origin, o = (0,0,-3) and d = (0,0,1): b = -3, c = 8, disc = 1, so hit = 2 and n =
// (0,0,-1).
bool raySphere(Vec3 centre, float r, Vec3 o, Vec3 d, float& t, Vec3& n) {
    const Vec3 oc = o - centre;
    const float b = dot(oc, d);
    const float c = oc.sqrMagnitude() - r * r;
    if (c > 0.0f && b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float hit = -b - std::sqrt(disc);
    // Only the near root counts; a negative one here means the origin is inside the sphere.
    if (hit < 0.0f) return false;
    t = hit;
    n = (oc + d * hit) / r;
    return true;
}

// Clips the ray against three pairs of faces. It hits when the latest entry is no later than the
// earliest exit, and the axis of that entry gives the normal.
bool rayBox(Vec3 centre, Vec3 half, Vec3 o, Vec3 d, float& t, Vec3& n) {
    const Vec3 p = o - centre;
    float enter = -1e30f, leave = 1e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it must already run between them;
        // skipping the axis also avoids dividing by zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(p[i]) > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-half[i] - p[i]) * inv;
        float t2 = (half[i] - p[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    // No axis means a zero direction; a negative entry means the origin is inside or past the box.
    if (axis < 0 || enter < 0.0f) return false;
    t = enter;
    n = Vec3::zero;
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Keeps the nearest hit among the cylindrical side and the two cap spheres. d must be unit length
// here too, since A relies on it.
bool rayCapsule(const ColliderShape& s, Vec3 o, Vec3 d, float& t, Vec3& n) {
    Vec3 halfAxis;
    halfAxis[s.axis] = std::max(0.0f, s.height * 0.5f - s.radius);
    const Vec3 a = s.center - halfAxis, b = s.center + halfAxis;
    const float r = s.radius;
    bool found = false;
    float best = 1e30f;
    Vec3 bestN;
    const auto consider = [&](float tc, Vec3 nc) {
        if (tc < best) {
            best = tc;
            bestN = nc;
            found = true;
        }
    };
    const Vec3 ba = b - a;
    const Vec3 oa = o - a;
    const float baba = dot(ba, ba);
    if (baba > 1e-12f) {
        const float bard = dot(ba, d);
        const float baoa = dot(ba, oa);
        const float A = baba - bard * bard;
        // A nears zero when the ray runs along the axis, where only the caps can be hit.
        if (A > 1e-9f * baba) {
            const float B = baba * dot(d, oa) - baoa * bard;
            const float C = baba * dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = B * B - A * C;
            if (h >= 0.0f) {
                const float tc = (-B - std::sqrt(h)) / A;
                const float y = baoa + tc * bard;
                // y / baba is the fraction along the core segment; outside 0 to 1 the side has
                // ended and only a cap can be hit.
                if (tc >= 0.0f && y > 0.0f && y < baba) consider(tc, (oa + d * tc - ba * (y / baba)) / r);
            }
        }
    }
    float tc;
    Vec3 nc;
    if (raySphere(a, r, o, d, tc, nc)) consider(tc, nc);
    if (raySphere(b, r, o, d, tc, nc)) consider(tc, nc);
    if (found) {
        t = best;
        n = bestN;
    }
    return found;
}

}  // namespace

// Writes t and normal only when it returns true. Meshes have no exact test here and report false.
bool rayShape(const ColliderShape& s, Vec3 origin, Vec3 dir, float& t, Vec3& normal) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return rayBox(s.center, s.halfExtents, origin, dir, t, normal);
        case ColliderShape::Kind::Sphere: return raySphere(s.center, s.radius, origin, dir, t, normal);
        case ColliderShape::Kind::Capsule: return rayCapsule(s, origin, dir, t, normal);
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::None: return false;
    }
    return false;
}

}  // namespace engine::physics_detail
