// Ray casts and sphere overlaps: Bullet's broadphase tree finds the candidates, the exact shape tests of
// ShapeGeometry decide.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BroadphaseCandidates.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::BoxCandidates;
using physics_detail::ColliderRecord;
using physics_detail::RayCandidates;
using physics_detail::ToBt;

namespace {

bool OnMaskedLayer(const ColliderRecord& r, int layerMask) {
    const int layer = r.collider->gameObject().Layer();
    return layer >= 0 && layer < Layers::kCount && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

}  // namespace

bool PhysicsWorld::Impl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 int layerMask, RaycastHit& hit) {
    const Vector3 d = direction.Normalized();
    if (d == Vector3::Zero() || !(maxDistance > 0.0f)) return false;
    EnsureFresh();
    float length = maxDistance;
    if (!std::isfinite(length)) {
        // An endless ray ends past the farthest corner of everything in the world.
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        length = 1.0f;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                                 (i & 4) ? hi.z() : lo.z());
            length = std::max(length, Vector3::Distance(origin, corner) + 1.0f);
        }
    }
    candidates.clear();
    RayCandidates callback(candidates);
    for (int i = 0; i < 3; ++i) {
        callback.m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0.0f;
    }
    callback.m_lambda_max = length;
    broadphase.rayTest(ToBt(origin), ToBt(origin + d * length), callback);

    const ColliderRecord* best = nullptr;
    ShapeRayHit bestHit;
    auto test = [&](const ColliderRecord& r) {
        if (!OnMaskedLayer(r, layerMask) || ShapeContains(r.geometry, origin)) return;
        ShapeRayHit h;
        if (!RaycastShape(r.geometry, origin, d, length, h)) return;
        if (best &&
            (h.distance > bestHit.distance || (h.distance == bestHit.distance && r.serial > best->serial)))
            return;
        best = &r;
        bestHit = h;
    };
    for (const btCollisionObject* o : candidates) {
        if (o->getUserIndex() == physics_detail::kTagCollider) {
            test(*static_cast<const ColliderRecord*>(o->getUserPointer()));
        } else if (o->getUserIndex() == physics_detail::kTagBody) {
            for (int slot : static_cast<const BodyRecord*>(o->getUserPointer())->solids)
                test(*colliders.Get(slot));
        }
    }
    if (!best) return false;
    hit.distance = bestHit.distance;
    hit.point = origin + d * bestHit.distance;
    hit.normal = bestHit.normal;
    hit.collider = best->collider;
    hit.transform = &best->collider->transform();
    const BodyRecord* body = bodies.Get(best->body);
    hit.rigidbody = body ? body->body : nullptr;
    return true;
}

int PhysicsWorld::Impl::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                      std::vector<Collider*>& results) {
    results.clear();
    if (!(radius >= 0.0f)) return 0;
    EnsureFresh();
    candidates.clear();
    BoxCandidates callback(candidates);
    const Vector3 reach(radius, radius, radius);
    broadphase.aabbTest(ToBt(center - reach), ToBt(center + reach), callback);
    overlapScratch.clear();
    auto test = [&](ColliderRecord& r) {
        if (OnMaskedLayer(r, layerMask) && DistanceToShape(r.geometry, center) <= radius)
            overlapScratch.push_back(&r);
    };
    for (const btCollisionObject* o : candidates) {
        if (o->getUserIndex() == physics_detail::kTagCollider) {
            test(*static_cast<ColliderRecord*>(o->getUserPointer()));
        } else if (o->getUserIndex() == physics_detail::kTagBody) {
            for (int slot : static_cast<const BodyRecord*>(o->getUserPointer())->solids)
                test(*colliders.Get(slot));
        }
    }
    std::sort(overlapScratch.begin(), overlapScratch.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    for (const ColliderRecord* r : overlapScratch) results.push_back(r->collider);
    return static_cast<int>(results.size());
}

}  // namespace ks
