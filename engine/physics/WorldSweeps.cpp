// Sweeps of triggers that move with a rigid body: a bullet's trigger moves a metre or more between steps,
// which would carry it across a thin board without ever overlapping it at a step. Each step the trigger's
// shape is cast from its placement at the last step to its placement now, against every collider it may
// pair with (the rules of the overlap pass), and a collider it touched on the way but no longer overlaps
// is reported as passed through: enter, then leave, back to back in the same step.
// When a sweep starts: only between consecutive steps of one placement. A trigger first placed (added,
// enabled, activated, re-parented, its body rebuilt), one whose dynamic body was moved by hand, and one
// whose body was teleported (Rigidbody::Teleport) is tested where it stands in its next step, so a pooled
// bullet put at a muzzle does not sweep across the world from where it waited.
// Known limits: the other collider is taken where it is now (only the trigger's own motion is swept), and a
// fast solid collider through a still trigger is seen only where it stands at each step.
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BroadphaseCandidates.h"
#include "engine/physics/detail/WorldState.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::BoxCandidates;
using physics_detail::ColliderRecord;

namespace {

// Whether the moving shape, carried from `from` to its current placement, touches the still one.
bool SweepTouches(const ColliderRecord& moving, const btTransform& from, const ColliderRecord& still) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btContinuousConvexCollision cast(moving.shape.get(), still.shape.get(), &simplex, &penetration);
    btConvexCast::CastResult result;
    result.m_fraction = 1.0f;
    return cast.calcTimeOfImpact(from, moving.world, still.world, still.world, result) &&
           result.m_fraction <= 1.0f;
}

}  // namespace

void PhysicsWorld::Impl::SweepTrigger(const ColliderRecord& t, size_t overlapsFrom) {
    if (t.sweepFrom == t.world) return;  // did not move: the overlap test has said it all
    btVector3 lo, hi, toLo, toHi;
    t.shape->getAabb(t.sweepFrom, lo, hi);
    t.shape->getAabb(t.world, toLo, toHi);
    lo.setMin(toLo);
    hi.setMax(toHi);
    candidates.clear();
    BoxCandidates callback(candidates);
    broadphase.aabbTest(lo, hi, callback);
    const size_t overlapsEnd = foundPairs.size();
    auto consider = [&](const ColliderRecord& c) {
        if (!MayTrigger(t, c)) return;
        btVector3 cLo, cHi;
        c.shape->getAabb(c.world, cLo, cHi);
        const bool boundsMeet = lo.x() <= cHi.x() && cLo.x() <= hi.x() && lo.y() <= cHi.y() &&
                                cLo.y() <= hi.y() && lo.z() <= cHi.z() && cLo.z() <= hi.z();
        if (!boundsMeet) return;
        // A pair found overlapping stays one: its sweep would change nothing.
        const uint64_t key = physics_detail::PairKey(t.serial, c.serial);
        for (size_t i = overlapsFrom; i < overlapsEnd; ++i)
            if (foundPairs[i].key == key) return;
        if (SweepTouches(t, t.sweepFrom, c)) AddFoundPair(t, c, true);
    };
    for (const btCollisionObject* o : candidates) {
        if (o->getUserIndex() == physics_detail::kTagCollider) {
            consider(*static_cast<const ColliderRecord*>(o->getUserPointer()));
        } else if (o->getUserIndex() == physics_detail::kTagBody) {
            for (int slot : static_cast<const BodyRecord*>(o->getUserPointer())->solids)
                consider(*colliders.Get(slot));
        }
    }
}

void PhysicsWorld::Impl::RememberSweepStarts() {
    for (int slot : triggerSlots) {
        ColliderRecord& r = *colliders.Get(slot);
        r.canSweep = r.placed && r.isTrigger && r.inWorld && r.body >= 0;
        if (r.canSweep) r.sweepFrom = r.world;
    }
}

void PhysicsWorld::Impl::ForgetSweepStarts(const BodyRecord& b) {
    for (int slot : b.triggers)
        if (ColliderRecord* r = colliders.Get(slot)) r->canSweep = false;
}

void PhysicsWorld::Impl::Teleported(Rigidbody& body) {
    BodyRecord* b = bodies.Get(body.slot_);
    if (b && b->body == &body) b->teleported = true;
}

}  // namespace ks
