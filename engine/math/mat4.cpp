/*
 * Builds, inverts and applies 4x4 transforms, leaving products, inverses and determinants to glm.
 * Values cross over through two local copy helpers. The builders start from the identity that a
 * default Mat4 holds and write only what differs. Points and directions share one matrix-vector
 * product and differ in the w they feed in.
 */
#include "engine/math/mat4.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

glm::mat4 toGlm(const Mat4& m) {
    glm::mat4 result;
    // A plain copy is enough because glm also stores its columns one after another; a row-major
    // layout on either side would transpose every matrix.
    std::memcpy(&result[0][0], m.values, sizeof m.values);
    return result;
}

Mat4 fromGlm(const glm::mat4& m) {
    Mat4 result;
    std::memcpy(result.values, &m[0][0], sizeof result.values);
    return result;
}

}  // namespace

Mat4 Mat4::translation(Vec3 offset) {
    Mat4 result;
    result(0, 3) = offset.x;
    result(1, 3) = offset.y;
    result(2, 3) = offset.z;
    return result;
}

Mat4 Mat4::rotation(Quat rotation) {
    // mat4_cast expects a unit quaternion; without this step a longer or shorter one would distort
    // the matrix.
    const Quat q = rotation.normalized();
    return fromGlm(glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)));
}

Mat4 Mat4::scaling(Vec3 scale) {
    Mat4 result;
    result(0, 0) = scale.x;
    result(1, 1) = scale.y;
    result(2, 2) = scale.z;
    return result;
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 result = Mat4::rotation(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts
        // before rotation.
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
}

Vec4 Mat4::column(int col) const { return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)}; }

Vec4 Mat4::row(int row) const { return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)}; }

Mat4 Mat4::inverse() const {
    if (determinant() == 0.0f) {
        Mat4 zero;
        // A default Mat4 is the identity, so the diagonal has to be cleared as well.
        for (float& value : zero.values) value = 0.0f;
        return zero;
    }
    return fromGlm(glm::inverse(toGlm(*this)));
}

Mat4 Mat4::transposed() const { return fromGlm(glm::transpose(toGlm(*this))); }

float Mat4::determinant() const { return glm::determinant(toGlm(*this)); }

Vec3 Mat4::multiplyPoint(Vec3 point) const {
    const Vec4 result = *this * Vec4{point, 1.0f};
    return result.w == 0.0f ? result.xyz() : result.xyz() / result.w;
}

Vec3 Mat4::multiplyPoint3x4(Vec3 point) const {
    return (*this * Vec4{point, 1.0f}).xyz();
}

Vec3 Mat4::multiplyVector(Vec3 direction) const {
    // With w at 0 the translation column drops out; rotation and scale still apply, so the length
    // can change.
    return (*this * Vec4{direction, 0.0f}).xyz();
}

Mat4 operator*(const Mat4& a, const Mat4& b) { return fromGlm(toGlm(a) * toGlm(b)); }

Vec4 operator*(const Mat4& m, Vec4 v) {
    const glm::vec4 result = toGlm(m) * glm::vec4(v.x, v.y, v.z, v.w);
    return {result.x, result.y, result.z, result.w};
}

bool approximately(const Mat4& a, const Mat4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.values[i] - b.values[i]) > tolerance) return false;
    }
    return true;
}

}  // namespace engine
