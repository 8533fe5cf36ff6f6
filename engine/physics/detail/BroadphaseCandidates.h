#pragma once
// BroadphaseCandidates: collects the objects whose broadphase bounds a ray or a box touches, into a
// caller's list (reused across calls, so a query allocates nothing once the list has grown).

#include <btBulletCollisionCommon.h>

#include <vector>

namespace ks::physics_detail {

template <class Callback>
struct BroadphaseCandidates final : Callback {
    explicit BroadphaseCandidates(std::vector<const btCollisionObject*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& found;
};

using BoxCandidates = BroadphaseCandidates<btBroadphaseAabbCallback>;
using RayCandidates = BroadphaseCandidates<btBroadphaseRayCallback>;

}  // namespace ks::physics_detail
