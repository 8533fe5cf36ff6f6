/*
 * Builds, multiplies and inverts the 4x4 matrices that place objects and project views. The
 * builders start from an all-zero or identity matrix and write just the cells that differ; TRS and
 * the camera view both start from Rotate. Determinant and Inverse share the 2x2 minors, computed
 * in doubles and narrowed to float at the end.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace ks {

namespace {

// The 2x2 minors of rows 0-1 and rows 2-3 (Laplace expansion), in doubles: projection matrices
// mix 1e-2 and 1e3 terms and float cofactors lose digits there.
struct Minors {
    double s[6];
    double c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    auto e = [&a](int r, int c) { return static_cast<double>(a(r, c)); };
    Minors n{};
    // Both arrays run through the column pairs 01, 02, 03, 12, 13, 23 in that order. DeterminantOf
    // and Inverse rely on it.
    n.s[0] = e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0);
    n.s[1] = e(0, 0) * e(1, 2) - e(0, 2) * e(1, 0);
    n.s[2] = e(0, 0) * e(1, 3) - e(0, 3) * e(1, 0);
    n.s[3] = e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1);
    n.s[4] = e(0, 1) * e(1, 3) - e(0, 3) * e(1, 1);
    n.s[5] = e(0, 2) * e(1, 3) - e(0, 3) * e(1, 2);
    n.c[0] = e(2, 0) * e(3, 1) - e(2, 1) * e(3, 0);
    n.c[1] = e(2, 0) * e(3, 2) - e(2, 2) * e(3, 0);
    n.c[2] = e(2, 0) * e(3, 3) - e(2, 3) * e(3, 0);
    n.c[3] = e(2, 1) * e(3, 2) - e(2, 2) * e(3, 1);
    n.c[4] = e(2, 1) * e(3, 3) - e(2, 3) * e(3, 1);
    n.c[5] = e(2, 2) * e(3, 3) - e(2, 3) * e(3, 2);
    return n;
}

double DeterminantOf(const Minors& n) {
    // Each minor of the top rows meets the one from the two columns it leaves out, so s[0]
    // (columns 0, 1) pairs with c[5] (columns 2, 3). For a diagonal of 2, 3, 4, 1 only s[0] = 6
    // and c[5] = 4 are non-zero, giving 24.
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

}  // namespace

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) =
                a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = Identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float n = Quaternion::Dot(q, q);
    // A quaternion of almost zero length has no direction to normalise, and the division below
    // would blow up.
    if (n < 1e-30f) return Identity();
    // s = 2 / |q|^2 folds the normalisation into the usual unit-quaternion formula.
    const float s = 2.0f / n;
    // A 90 degree turn about y, q = (0, 0.7071, 0, 0.7071), has s = 2 and yy = wy = 1. Column 2
    // becomes (1, 0, 0), so +z turns to +x.
    const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    Matrix4x4 r;
    r(0, 0) = 1.0f - (yy + zz);
    r(0, 1) = xy - wz;
    r(0, 2) = xz + wy;
    r(1, 0) = xy + wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(1, 2) = yz - wx;
    r(2, 0) = xz - wy;
    r(2, 1) = yz + wx;
    r(2, 2) = 1.0f - (xx + yy);
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right,
    // without a full product. Scaling rows instead would apply the scale after the rotation.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float zNear, float zFar) {
    // Cotangent of half the field of view: 90 degrees gives 1, and a narrower angle gives more,
    // which magnifies.
    const float f = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    const float depth = zFar - zNear;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // z_ndc = (A z + B) / z with near -> -1 and far -> +1; w = +z because the view looks down +z.
    r(2, 2) = (zFar + zNear) / depth;
    // With near 1 and far 3, A = 2 and B = -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    // The offset centres the box after scaling: left 0 and right 10 give scale 0.2 and offset -1,
    // so 0 maps to -1 and 10 to 1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::WorldToCameraFromPose(const Vector3& pos, const Quaternion& rot) {
    // The inverse of a rotation is its transpose, and the translation becomes -R^T pos.
    const Matrix4x4 rotation = Rotate(rot);
    Matrix4x4 r = rotation.Transpose();
    // r already holds the transposed rotation here, so this is R^T pos; the negation follows when
    // it is stored.
    const Vector3 t = r.MultiplyVector(pos);
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    // Row 3 times the point. It is 1 for affine matrices, where the division changes nothing.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w == 0.0f) return v;
    return v / w;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
}

float Matrix4x4::Determinant() const {
    return static_cast<float>(DeterminantOf(ComputeMinors(*this)));
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Minors n = ComputeMinors(*this);
    const double det = DeterminantOf(n);
    // Only an exact zero counts as singular, with no tolerance, so a matrix with a tiny
    // determinant is still inverted. Infinite or NaN entries that spoil the determinant also end
    // here.
    if (det == 0.0 || !std::isfinite(det)) return Matrix4x4{};
    const double k = 1.0 / det;
    auto e = [this](int r, int c) { return static_cast<double>((*this)(r, c)); };
    const double* s = n.s;
    const double* c = n.c;
    // The adjugate, already transposed: b[row][col] is the signed cofactor of element (col, row).
    // Columns 0 and 1 use the minors of rows 2-3, columns 2 and 3 those of rows 0-1. For a
    // diagonal of 2, 3, 4, 1, b[0][0] is 3 * 4 = 12, and 12 / 24 gives 0.5.
    const double b[4][4] = {
        {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3], -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
         e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3], -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
        {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1], e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
         -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1], e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
        {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0], -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
         e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0], -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
        {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0], e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
         -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0], e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * k);
    }
    return r;
}

}  // namespace ks
