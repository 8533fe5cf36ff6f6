/*
 * Resolves the point handles to world positions at each call. The returning GetPath goes through
 * the virtual overload, so a class that overrides that one changes both.
 */
#include "levels/PathController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ks {

std::vector<Vector3> PathController::GetPath(Transform* player) const {
    std::vector<Vector3> positions;
    positions.reserve(pathPoints.size());
    GetPath(player, positions);
    return positions;
}

std::vector<Vector3> PathController::PathBuffer() {
    constexpr size_t kRoom = 16;
    std::vector<Vector3> buffer;
    buffer.reserve(kRoom);
    return buffer;
}

void PathController::GetPath(Transform* /*player*/, std::vector<Vector3>& out) const {
    // Clearing keeps the capacity, so a vector from PathBuffer allocates again only past 16
    // points.
    out.clear();
    for (const Ref<Transform>& point : pathPoints)
        if (const Transform* t = point.Get()) out.push_back(t->Position());
}

void PathController::GetPoints() {
    for (Transform* child : transform().Children()) pathPoints.emplace_back(child);
}

}  // namespace ks
