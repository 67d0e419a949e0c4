#pragma once
// A smooth path through a list of points (a Catmull-Rom curve, its ends continued straight), and
// placing or turning a transform along it. t runs from 0 (the first point) to 1 (the last); each
// stretch between two neighbouring points takes an equal share of t.
#include <span>

#include "engine/math/vec.h"

namespace engine {

class Transform;

// t is clamped to [0, 1]. One point is the whole path; no points give the origin.
Vec3 pointOnPath(std::span<const Vec3> points, float t);
// Moves the transform (world position) onto the path at t.
void putOnPath(Transform& transform, std::span<const Vec3> points, float t);
// Also turns it to face the way the path goes at t (up stays up); where the path has no
// direction the rotation is left alone.
void putOnPathFacingAlong(Transform& transform, std::span<const Vec3> points, float t);
// Length of the curve, summed over `samples` straight pieces.
float pathLength(std::span<const Vec3> points, int samples = 64);

}  // namespace engine
