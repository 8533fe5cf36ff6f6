#pragma once

// 4x4 matrices for transforms, cameras and rendering.
// Design notes:
// - Column-major storage: element (row, col) is m[col * 4 + row], so m uploads to OpenGL as is.
// - Column vectors: M * v, and A * B applies B first. TRS = Translate * Rotate * Scale.
// - Clip space for a camera looking down +z in a left-handed view space (x right, y up): points in
//   front have w = z > 0, NDC x and y in [-1, 1] with y up, z in [-1, 1] from near to far.
// - A default-constructed matrix is all zeros; use Identity().

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ks {

struct Matrix4x4 {
    float m[16] = {};

    // Element at (row, col).
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    // Element at (row, col), writable.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }

    // The matrix that changes nothing.
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    // Scale, then rotate, then translate.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    // Translation by v.
    static Matrix4x4 Translate(const Vector3& v);
    // Rotation by q (normalised here).
    static Matrix4x4 Rotate(const Quaternion& q);
    // Scaling by s along the axes.
    static Matrix4x4 Scale(const Vector3& s);
    // Projection with vertical field of view fovY in degrees, aspect = width / height, looking down +z.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    // Orthographic projection of the view-space box [left, right] x [bottom, top] x [zNear, zFar].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at pos with rotation rot: the inverse of TRS(pos, rot, One).
    static Matrix4x4 WorldToCameraFromPose(const Vector3& pos, const Quaternion& rot);

    // Point transformed with the full matrix and divided by w (undivided when w is 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Point transformed by the upper 3x4 part only: faster, for affine matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transformed by the upper 3x3 part (no translation).
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    // General inverse; all zeros when the matrix is singular.
    Matrix4x4 Inverse() const;
    // Rows and columns swapped.
    Matrix4x4 Transpose() const;
    // Determinant of the full 4x4 matrix.
    float Determinant() const;
    // Translation part (column 3).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

// Matrix product: b applied first, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace ks
