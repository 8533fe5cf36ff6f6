#include "levels/PathController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ks {

std::vector<Vector3> PathController::GetPath(Transform* /*player*/) const {
    std::vector<Vector3> positions;
    positions.reserve(pathPoints.size());
    for (const Ref<Transform>& point : pathPoints)
        if (const Transform* t = point.Get()) positions.push_back(t->Position());
    return positions;
}

void PathController::GetPoints() {
    for (Transform* child : transform().Children()) pathPoints.emplace_back(child);
}

}  // namespace ks
