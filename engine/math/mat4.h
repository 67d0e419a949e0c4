#pragma once
// 4x4 float matrix for transforms (column vectors, column-major storage like GL expects).
// Points transform as M * p; a * b applies b first.
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

struct Mat4 {
    // Column-major: element (row, col) is at values[col * 4 + row].
    float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Mat4 identity;

    static Mat4 translation(Vec3 offset);
    static Mat4 rotation(Quat rotation);
    static Mat4 scaling(Vec3 scale);
    // Scale first, then rotate, then translate: how a scene object's local pose maps to its parent.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

    float operator()(int row, int col) const { return values[col * 4 + row]; }
    float& operator()(int row, int col) { return values[col * 4 + row]; }
    Vec4 column(int col) const;
    Vec4 row(int row) const;
    const float* data() const { return values; }

    // A singular matrix has no inverse; it inverts to all zeros rather than to infinities.
    Mat4 inverse() const;
    Mat4 transposed() const;
    float determinant() const;

    // Full projective transform, divided by w (for projection matrices).
    Vec3 multiplyPoint(Vec3 point) const;
    // Affine transform: the bottom row is taken as (0, 0, 0, 1).
    Vec3 multiplyPoint3x4(Vec3 point) const;
    // Directions: no translation.
    Vec3 multiplyVector(Vec3 direction) const;

    friend bool operator==(const Mat4&, const Mat4&) = default;
};

inline constexpr Mat4 Mat4::identity{};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& m, Vec4 v);
bool approximately(const Mat4& a, const Mat4& b, float tolerance = 1e-5f);

}  // namespace engine
