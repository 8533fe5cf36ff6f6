#include "engine/math/Quaternion.h"

namespace ks {

namespace {

// Euler conversions run in doubles: near gimbal lock the angles are ill-conditioned, and float
// round-off there turns into visible wobble when an angle is read, edited and written back.
struct QuatD {
    double x, y, z, w;
};

QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;

// Degrees from radians, wrapped into [0, 360) after rounding to float.
float WrapDegrees(double radians) {
    double deg = radians / kDeg2RadD;
    if (deg < 0.0) deg += 360.0;
    float f = static_cast<float>(deg);
    if (f >= 360.0f) f -= 360.0f;  // 359.99999... rounds up to 360 in floats
    if (f <= 0.0f) f = 0.0f;       // and -0 reads as 0
    return f;
}

// Unit quaternion from the columns of an orthonormal rotation matrix, given as rows m[row][col].
Quaternion FromRotationMatrix(const float m[3][3]) {
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    // Pick the largest of w, x, y, z to divide by, so the square root never sees a tiny number.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return q.Normalized();
}
}  // namespace

float Quaternion::HalfTurn(const Quaternion& a, const Quaternion& b) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float dx = a.x - sign * b.x, dy = a.y - sign * b.y, dz = a.z - sign * b.z, dw = a.w - sign * b.w;
    const float sx = a.x + sign * b.x, sy = a.y + sign * b.y, sz = a.z + sign * b.z, sw = a.w + sign * b.w;
    return 2.0f * std::atan2(std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw),
                             std::sqrt(sx * sx + sy * sy + sz * sz + sw * sw));
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDeg2RadD * 0.5, hy = y * kDeg2RadD * 0.5, hz = z * kDeg2RadD * 0.5;
    const QuatD qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
    const QuatD qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
    const QuatD qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
    const QuatD q = Mul(qy, Mul(qx, qz));
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

Vector3 Quaternion::EulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-30) return Vector3::Zero();
    qx /= n, qy /= n, qz /= n, qw /= n;

    // The matrix of Ry * Rx * Rz has row 1 = (cx sz, cx cz, -sx), column 2 = (sy cx, -sx, cy cx).
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double cosX = std::hypot(m10, m11);
    // atan2 rather than asin: it stays well conditioned next to +-90.
    const double ax = std::atan2(-m12, cosX);
    double ay, az;
    if (cosX > 1e-8) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y - z (x = +90) or y + z (x = -90) is defined. Put it all in y.
        const double m20 = 2.0 * (qx * qz - qw * qy);
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const float m = axis.Magnitude();
    if (m < 1e-15f) return Identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half) / m;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalized();
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = s > 1e-7f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::Right();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    const Vector3 r = Vector3::Cross(up, f).Normalized();
    // Up along forward leaves the roll undefined: take the plain turn from +z instead.
    if (r == Vector3::Zero()) return FromToRotation(Vector3::Forward(), f);
    const Vector3 u = Vector3::Cross(f, r);
    const float m[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
    return FromRotationMatrix(m);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    // Doubles: for nearly opposite directions 1 + a.b is tiny and floats round it to 0, which would
    // turn a 179.99 degree rotation into a 180 degree one.
    const double la = std::sqrt(double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z);
    const double lb = std::sqrt(double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z);
    if (la < 1e-5 || lb < 1e-5) return Identity();
    const double ax = from.x / la, ay = from.y / la, az = from.z / la;
    const double bx = to.x / lb, by = to.y / lb, bz = to.z / lb;
    const double w = 1.0 + ax * bx + ay * by + az * bz;
    if (w < 1e-14) {
        const Vector3 axis = Vector3::AnyPerpendicular(from);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised turns a onto b by the angle between them.
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double n = std::sqrt(cx * cx + cy * cy + cz * cz + w * w);
    return {static_cast<float>(cx / n), static_cast<float>(cy / n), static_cast<float>(cz / n),
            static_cast<float>(w / n)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    return 2.0f * HalfTurn(a.Normalized(), b.Normalized()) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion qa = a.Normalized();
    Quaternion qb = b.Normalized();
    if (Dot(qa, qb) < 0.0f) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    const float theta = HalfTurn(qa, qb);
    float wa, wb;
    if (theta < 1e-5f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                      qa.w * wa + qb.w * wb)
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    const float v = t * sign;
    return Quaternion(a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace ks
