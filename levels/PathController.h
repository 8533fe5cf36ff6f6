#pragma once
// PathController: an authored list of point transforms that movers run through.
// Design notes:
// - The points are transforms of the level, so a path that moves with its level yields current positions:
//   GetPath reads the world positions at the moment of the call.
// - CoverWall (a path that ends at a cover) and TargetPointPath (the car's drive path) derive from it.
// - GetPoints is the authoring step that fills pathPoints from the path object's children (kerbside-tool
//   "paths fill"); nothing calls it during play. It appends without clearing, as authors have always used it.
// - gizmoColor is for authoring tools only.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace ks {

class PathController : public Component {
public:
    // Colour in which authoring tools draw the path.
    Color gizmoColor = Color::White();
    // The path's points in order; the last one is where a mover stops.
    std::vector<Ref<Transform>> pathPoints;

    // A new array with the world positions of pathPoints, in list order. `player` is not used.
    // A point that is unset or destroyed is left out, so a mover never runs to a stale position.
    std::vector<Vector3> GetPath(Transform* player) const;
    // The same positions into `out` (emptied first), so that a mover that keeps its array allocates
    // nothing once the array has grown to its longest path.
    virtual void GetPath(Transform* player, std::vector<Vector3>& out) const;
    // An empty array with room for the points of any authored path, for a mover to keep for its runs.
    static std::vector<Vector3> PathBuffer();

    // Authoring: appends every child of this object, in child order, to pathPoints (no clearing first).
    void GetPoints();
};

}  // namespace ks
