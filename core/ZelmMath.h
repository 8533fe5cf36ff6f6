#pragma once
// ZelmMath: angle clamping, range remapping and distances.

#include "engine/math/Vector3.h"

namespace ks {
class Transform;
}

namespace ks::Mathematics::Zelm::ZelmMath {

// Clamps current (degrees) into the window [min, max], which may wrap through 0. Inside the window the
// angle is returned unchanged; outside, the nearest window edge expressed close to current, so the result
// may lie outside [-180, 180] (ClampAngle(200, -65, 65) is 295, the edge -65).
float ClampAngle(float current, float min, float max);

// Maps value from [inputMin, inputMax] onto [outputMin, outputMax], clamped to the output range; an
// empty input range maps everything to outputMin.
float Remap(float value, float inputMin, float inputMax, float outputMin, float outputMax);

// World distance in metres.
float GetDistance(const Transform& transform, const Vector3& targetPosition);
float GetDistance(const Transform& transform, const Transform& targetTransform);

}  // namespace ks::Mathematics::Zelm::ZelmMath

namespace ks {
// The short name game code uses.
namespace ZelmMath = Mathematics::Zelm::ZelmMath;
}  // namespace ks
