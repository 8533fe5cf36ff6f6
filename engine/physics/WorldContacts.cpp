// Which pairs Bullet may make contacts for, and ignored collider pairs.
#include <algorithm>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldState.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;

namespace physics_detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Bullet's own group and mask test first, on the proxies at hand: it already turns away every pair that
    // a kinematic body makes with another one or with a static collider (kinematic bodies leave the static
    // group out of their mask), the bulk of what the broadphase finds in a crowd, without reaching the
    // objects and records.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    return impl->NeedPair(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                          *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
    const auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
    if (!ra || !rb || ra->owner != rb->owner) return true;
    return !ra->owner->IsIgnored(*ra, *rb);
}

}  // namespace physics_detail

namespace {
uint64_t IdKey(const Collider& a, const Collider& b) {
    return physics_detail::PairKey(static_cast<uint32_t>(a.GetInstanceID()),
                                   static_cast<uint32_t>(b.GetInstanceID()));
}
}  // namespace

bool PhysicsWorld::Impl::NeedPair(const btCollisionObject& a, const btCollisionObject& b) const {
    // Contacts need a body that moves by simulation; triggers are tested by the trigger pass instead.
    const bool aIsBody = a.getUserIndex() == physics_detail::kTagBody;
    const bool bIsBody = b.getUserIndex() == physics_detail::kTagBody;
    const auto* ca = aIsBody ? nullptr : static_cast<const ColliderRecord*>(a.getUserPointer());
    const auto* cb = bIsBody ? nullptr : static_cast<const ColliderRecord*>(b.getUserPointer());
    if ((ca && ca->isTrigger) || (cb && cb->isTrigger) || (ca && cb)) return false;
    const auto* ba = aIsBody ? static_cast<const BodyRecord*>(a.getUserPointer()) : nullptr;
    const auto* bb = bIsBody ? static_cast<const BodyRecord*>(b.getUserPointer()) : nullptr;
    if ((ba && ba->solids.empty()) || (bb && bb->solids.empty())) return false;
    if (ba && bb) {
        if (ba->kinematic && bb->kinematic) return false;
        if (ba->solids.size() == 1 && bb->solids.size() == 1)
            return !IsIgnored(*colliders.Get(ba->solids[0]), *colliders.Get(bb->solids[0]));
        return true;  // ignored children are filtered per child pair
    }
    const BodyRecord& body = ba ? *ba : *bb;
    const ColliderRecord& fixed = ca ? *ca : *cb;
    if (body.kinematic) return false;
    if (body.solids.size() == 1) return !IsIgnored(*colliders.Get(body.solids[0]), fixed);
    return true;
}

bool PhysicsWorld::Impl::IsIgnored(const ColliderRecord& a, const ColliderRecord& b) const {
    if (ignored.empty() || !a.collider->hasIgnoredPairs_ || !b.collider->hasIgnoredPairs_) return false;
    return ignored.count(IdKey(*a.collider, *b.collider)) > 0;
}

void PhysicsWorld::Impl::SetIgnored(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const uint64_t key = IdKey(a, b);
    const bool changed = ignore ? ignored.insert(key).second : ignored.erase(key) > 0;
    if (ignore) a.hasIgnoredPairs_ = b.hasIgnoredPairs_ = true;
    if (!changed) return;
    const auto idA = static_cast<uint32_t>(a.GetInstanceID());
    const auto idB = static_cast<uint32_t>(b.GetInstanceID());
    for (const auto& [self, partner] : {std::pair{idA, idB}, std::pair{idB, idA}}) {
        std::vector<uint32_t>& list = ignoredPartners[self];
        if (ignore)
            list.push_back(partner);
        else
            list.erase(std::remove(list.begin(), list.end(), partner), list.end());
    }
    // Placing both again drops Bullet's cached contacts between them and asks the pair filter anew.
    for (Collider* c : {&a, &b})
        if (ColliderRecord* r = colliders.Get(c->slot_); r && c->world_ == &owner) Unplace(*r);
}

}  // namespace ks
