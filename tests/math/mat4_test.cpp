/*
 * Checks the 4x4 matrix: how a transform is composed, how its values are laid out, and how it is
 * inverted and applied to points and vectors. Composed matrices are compared with the same work
 * done by quaternion and vector operations.
 */
#include "engine/math/mat4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Mat4, TrsScalesThenRotatesThenTranslates) {
    const Vec3 position{1, 2, 3};
    const Quat rotation = Quat::euler(0, 90, 0);
    const Vec3 scaleBy{2, 3, 4};
    const Mat4 m = Mat4::trs(position, rotation, scaleBy);
    const Vec3 p{1, 1, 1};
    expectNear(m.multiplyPoint3x4(p), position + rotation * scale(scaleBy, p));
    expectNear(m.multiplyPoint(p), position + rotation * scale(scaleBy, p));
    // A direction takes the scale and rotation but not the translation.
    expectNear(m.multiplyVector(Vec3::forward), rotation * Vec3{0, 0, 4});
    EXPECT_TRUE(approximately(m, Mat4::translation(position) * Mat4::rotation(rotation) * Mat4::scaling(scaleBy)));
}

TEST(Mat4, ColumnMajorLayoutWithTranslationInTheLastColumn) {
    const Mat4 m = Mat4::translation({5, 6, 7});
    // Element (row, column) is stored at column * 4 + row, so (0, 3) is index 12.
    EXPECT_EQ(m.data()[12], 5.0f);
    EXPECT_EQ(m.data()[13], 6.0f);
    EXPECT_EQ(m.data()[14], 7.0f);
    EXPECT_EQ(m(0, 3), 5.0f);
    EXPECT_EQ(m.column(3), Vec4(5, 6, 7, 1));
    EXPECT_EQ(m.row(0), Vec4(1, 0, 0, 5));
    EXPECT_EQ(m.transposed()(3, 0), 5.0f);
    EXPECT_EQ(Mat4{}, Mat4::identity);
}

TEST(Mat4, InverseUndoesTheTransform) {
    const Mat4 m = Mat4::trs({4, -2, 9}, Quat::euler(30, 60, -15), {1, 2, 0.5f});
    EXPECT_TRUE(approximately(m.inverse() * m, Mat4::identity));
    const Vec3 p{0.5f, -3, 8};
    expectNear(m.inverse().multiplyPoint3x4(m.multiplyPoint3x4(p)), p);
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 1
    // * 2 * 0.5 = 1.
    EXPECT_NEAR(m.determinant(), 1.0f, 1e-4f);
}

TEST(Mat4, SingularInverseIsZeroNotInfinite) {
    // Flattening y makes the determinant 0, and dividing by it would give infinities.
    const Mat4 flat = Mat4::scaling({1, 0, 1});
    const Mat4 inverse = flat.inverse();
    for (const float value : inverse.values) EXPECT_EQ(value, 0.0f);
}

TEST(Mat4, MultiplyPointDividesByW) {
    Mat4 m;
    // This makes w equal 2 for a point, so multiplyPoint halves it while multiplyPoint3x4 ignores
    // the last row.
    m(3, 3) = 2.0f;
    expectNear(m.multiplyPoint({2, 4, 6}), {1, 2, 3});
    expectNear(m.multiplyPoint3x4({2, 4, 6}), {2, 4, 6});
    EXPECT_EQ(m * Vec4(1, 1, 1, 1), Vec4(1, 1, 1, 2));
}

}  // namespace
}  // namespace engine
