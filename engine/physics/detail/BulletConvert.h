#pragma once
// Internal: conversions between our math types and Bullet's. Both use Hamilton quaternions (x, y, z, w)
// that rotate by q v q*, so the numbers carry over unchanged; the handedness lives only in the frame.

#include <LinearMath/btTransform.h>

#include "engine/math/Math.h"

namespace ks::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Quaternion& rotation, const Vector3& position) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 ToKs(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion ToKs(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace ks::physics_detail
