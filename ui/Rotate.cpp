#include "ui/Rotate.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace ks {

namespace {
// Degrees per second for a factor of 1, in the negative sense of the axis.
constexpr float kDegreesPerSecond = -55.f;
}  // namespace

void Rotate::Update() {
    const float step = Time::DeltaTime() * kDegreesPerSecond;
    Transform& t = transform();
    t.Rotate(Vector3(x * step, 0.f, 0.f), Space::Self);
    t.Rotate(Vector3(0.f, y * step, 0.f), Space::Self);
    t.Rotate(Vector3(0.f, 0.f, z * step), Space::Self);
}

}  // namespace ks
