#pragma once
// Conversions between the engine's maths types and Bullet's. Private to engine/physics.
#include <btBulletDynamicsCommon.h>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Both use the same component order and rotation formula, so the numbers carry straight over.
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace engine::physics_detail
