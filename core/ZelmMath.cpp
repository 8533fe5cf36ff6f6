#include "core/ZelmMath.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace ks::Mathematics::Zelm::ZelmMath {

float ClampAngle(float current, float min, float max) {
    // half the window's width; fmod keeps the dividend's sign, as the formula expects.
    const float half = std::fabs(std::fmod(min - max + 180.f, 360.f) - 180.f) / 2.f;
    const float mid = min + half;
    // The signed shortest angle from current to mid, in (-180, 180].
    const float diff = mid - current;
    const float r = Mathf::Clamp(diff - std::floor(diff / 360.f) * 360.f, 0.f, 360.f);
    const float delta = r > 180.f ? r - 360.f : r;
    const float excess = std::fabs(delta) - half;
    if (excess <= 0.f) return current;
    // Move current towards mid by exactly the excess.
    if (-excess < delta && delta < excess) return mid;
    const float target = current + delta;
    if (std::fabs(target - current) <= excess) return target;
    const float sign = target - current >= 0.f ? 1.f : -1.f;
    return current + excess * sign;
}

float Remap(float value, float inputMin, float inputMax, float outputMin, float outputMax) {
    const float t = inputMin == inputMax ? 0.f : Mathf::Clamp01((value - inputMin) / (inputMax - inputMin));
    return outputMin + (outputMax - outputMin) * t;
}

float GetDistance(const Transform& transform, const Vector3& targetPosition) {
    return Vector3::Distance(transform.Position(), targetPosition);
}

float GetDistance(const Transform& transform, const Transform& targetTransform) {
    return Vector3::Distance(transform.Position(), targetTransform.Position());
}

}  // namespace ks::Mathematics::Zelm::ZelmMath
