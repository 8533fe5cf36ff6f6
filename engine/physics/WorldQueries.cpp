// Ray casts and sphere overlaps: Bullet's broadphase trees find the candidates, the exact shape tests of
// ShapeGeometry decide.
// Design notes:
// - A ray walks the trees itself, nearer node first, and tests each leaf's shapes as it reaches them; a
//   node that the ray enters beyond the nearest hit found so far is left, since each shape lies inside its
//   leaf's box and each box inside its node's. Bullet's own walk (rayTest) visits every node along the
//   whole ray, and an endless ray crosses the level.
// - A node is entered by Bullet's own test (btRayAabb2, on the numbers its rayTest uses), so the leaves
//   tested are among those it would give: the answer is the same nearest hit, with ties to the collider
//   registered first.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
using physics_detail::ToBt;

namespace {

bool OnMaskedLayer(const ColliderRecord& r, int layerMask) {
    const int layer = r.collider->gameObject().Layer();
    return layer >= 0 && layer < Layers::kCount && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// How far past the nearest hit a node may begin and still be entered: more than float rounding can put
// a shape's hit before its box at any distance under a few kilometres, so no nearer hit is left out.
constexpr float kReachSlack = 0.01f;
constexpr float kReachSlackPerMetre = 1e-4f;

// A ray through Bullet's broadphase trees, nearer node first.
class RayWalk {
public:
    RayWalk(const Vector3& origin, const Vector3& direction, float length)
        : from_(ToBt(origin)), length_(length) {
        for (int i = 0; i < 3; ++i) {
            inverse_[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            signs_[i] = inverse_[i] < 0.0f;
        }
    }

    // Nodes entered beyond `distance` (plus the slack) are left from now on.
    void Reach(float distance) { reach_ = distance + kReachSlack + kReachSlackPerMetre * distance; }

    // Calls leaf(object) for the object of each leaf the ray enters within its length and reach.
    template <class Leaf>
    void Walk(const btDbvtNode* root, Leaf&& leaf) {
        float entry = 0.0f;
        if (root && Enters(*root, entry)) Below(*root, entry, leaf);
    }

private:
    struct Pending {
        const btDbvtNode* node;
        float entry;
    };

    bool Enters(const btDbvtNode& node, float& entry) const {
        // Bullet's rayTest subtracts a zero box from the node's bounds: the same numbers.
        const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
        return btRayAabb2(from_, inverse_, signs_, bounds, entry, 0.0f, length_);
    }

    template <class Leaf>
    void Below(const btDbvtNode& top, float topEntry, Leaf& leaf) {
        std::array<Pending, 64> later;  // the farther child of each node on the way down
        size_t count = 0;
        const btDbvtNode* node = &top;
        float entry = topEntry;
        for (;;) {
            if (entry <= reach_) {
                if (node->isleaf()) {
                    leaf(*static_cast<const btCollisionObject*>(
                        static_cast<const btBroadphaseProxy*>(node->data)->m_clientObject));
                } else {
                    float entries[2];
                    const bool in0 = Enters(*node->childs[0], entries[0]);
                    const bool in1 = Enters(*node->childs[1], entries[1]);
                    if (in0 || in1) {
                        const int nearer = in0 && (!in1 || entries[0] <= entries[1]) ? 0 : 1;
                        if (in0 && in1) {
                            const Pending farther{node->childs[1 - nearer], entries[1 - nearer]};
                            if (count < later.size()) {
                                later[count++] = farther;
                            } else {
                                // A tree this deep is rare: the nearer side on its own walk, then on.
                                Below(*node->childs[nearer], entries[nearer], leaf);
                                node = farther.node;
                                entry = farther.entry;
                                continue;
                            }
                        }
                        node = node->childs[nearer];
                        entry = entries[nearer];
                        continue;
                    }
                }
            }
            if (count == 0) return;
            --count;
            node = later[count].node;
            entry = later[count].entry;
        }
    }

    btVector3 from_;
    btVector3 inverse_;
    unsigned int signs_[3] = {};
    float length_;
    float reach_ = std::numeric_limits<float>::infinity();
};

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
    RayWalk walk(origin, d, length);
    const ColliderRecord* best = nullptr;
    ShapeRayHit bestHit;
    auto test = [&](const ColliderRecord& r) {
        // The shape first: most candidates are missed, and it needs nothing but the record.
        ShapeRayHit h;
        if (!RaycastShape(r.geometry, origin, d, length, h)) return;
        if (best &&
            (h.distance > bestHit.distance || (h.distance == bestHit.distance && r.serial > best->serial)))
            return;
        if (!OnMaskedLayer(r, layerMask) || ShapeContains(r.geometry, origin)) return;
        best = &r;
        bestHit = h;
        walk.Reach(h.distance);
    };
    auto leaf = [&](const btCollisionObject& o) {
        if (o.getUserIndex() == physics_detail::kTagCollider) {
            test(*static_cast<const ColliderRecord*>(o.getUserPointer()));
        } else if (o.getUserIndex() == physics_detail::kTagBody) {
            for (int slot : static_cast<const BodyRecord*>(o.getUserPointer())->solids)
                test(*colliders.Get(slot));
        }
    };
    // Both of Bullet's trees: the moving proxies and the resting ones.
    for (const btDbvt& tree : broadphase.m_sets) walk.Walk(tree.m_root, leaf);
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
