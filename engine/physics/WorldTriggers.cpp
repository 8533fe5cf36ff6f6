// The trigger pass after each step: which trigger pairs overlap now or were passed through during the step
// (WorldSweeps.cpp), and their enter and leave callbacks.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/BroadphaseCandidates.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::BoxCandidates;
using physics_detail::ColliderRecord;
using physics_detail::TriggerEvent;
using physics_detail::TriggerPair;

namespace {

bool BoundsOverlap(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo, const btVector3& bHi) {
    return aLo.x() <= bHi.x() && bLo.x() <= aHi.x() && aLo.y() <= bHi.y() && bLo.y() <= aHi.y() &&
           aLo.z() <= bHi.z() && bLo.z() <= aHi.z();
}

// Touching or overlapping: GJK on the two convex shapes, EPA when they interpenetrate.
bool ShapesOverlap(const ColliderRecord& a, const ColliderRecord& b) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(a.shape.get(), b.shape.get(), &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = a.world;
    input.m_transformB = b.world;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (result.m_hasResult) return result.m_distance <= 0.0f;
    // No answer only for degenerate deep overlaps: a centre inside the other shape settles it.
    return ShapeContains(a.geometry, b.geometry.center) || ShapeContains(b.geometry, a.geometry.center);
}

TriggerEvent EventOf(const physics_detail::SlotList<ColliderRecord>& colliders, const TriggerPair& p) {
    TriggerEvent e;
    e.first.Reset(colliders.Get(p.first)->collider);
    e.second.Reset(colliders.Get(p.second)->collider);
    e.key = p.key;
    return e;
}

// Calls enter or leave on every component of the collider's object, while that object stays active.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
    const Collider* s = self.Get();
    if (!s) return;
    const Ref<GameObject> object(&s->gameObject());
    const size_t count = object->Components().size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = object.Get();
        Collider* otherCollider = other.Get();
        if (!o || !otherCollider || !o->ActiveInHierarchy() || o->IsDestroyPending()) return;
        const auto& components = o->Components();
        if (i >= components.size()) return;
        Component& c = *components[i];
        if (enter)
            c.OnTriggerEnter(*otherCollider);
        else
            c.OnTriggerExit(*otherCollider);
    }
}

}  // namespace

bool PhysicsWorld::Impl::MayTrigger(const ColliderRecord& t, const ColliderRecord& c) const {
    if (&c == &t || !c.placed) return false;
    if (t.body < 0 && c.body < 0) return false;  // a rigid body on either side is needed
    if (t.body == c.body) return false;          // parts of one body never trigger each other
    return !IsIgnored(t, c);
}

void PhysicsWorld::Impl::AddFoundPair(const ColliderRecord& t, const ColliderRecord& c, bool passing) {
    // First is the trigger; of two triggers, the earlier one.
    const bool triggerFirst = !c.isTrigger || t.serial < c.serial;
    const ColliderRecord& first = triggerFirst ? t : c;
    const ColliderRecord& second = triggerFirst ? c : t;
    foundPairs.push_back({physics_detail::PairKey(first.serial, second.serial), first.slot, second.slot,
                          first.serial, second.serial, false, passing});
}

void PhysicsWorld::Impl::DetectTriggers() {
    foundPairs.clear();
    if (!triggerSlots.empty() && !staleBounds.empty()) RefreshBounds(false);
    for (int slot : triggerSlots) {
        const ColliderRecord& t = *colliders.Get(slot);
        if (!t.placed || !t.isTrigger || !t.inWorld) continue;
        const size_t found = foundPairs.size();
        btVector3 lo, hi;
        t.shape->getAabb(t.world, lo, hi);
        candidates.clear();
        BoxCandidates callback(candidates);
        broadphase.aabbTest(lo, hi, callback);
        auto consider = [&](const ColliderRecord& c) {
            if (c.isTrigger && c.serial < t.serial) return;  // two triggers: found from the earlier one
            if (!MayTrigger(t, c)) return;
            btVector3 cLo, cHi;
            c.shape->getAabb(c.world, cLo, cHi);
            if (!BoundsOverlap(lo, hi, cLo, cHi) || !ShapesOverlap(t, c)) return;
            AddFoundPair(t, c, false);
        };
        for (const btCollisionObject* o : candidates) {
            if (o->getUserIndex() == physics_detail::kTagCollider) {
                consider(*static_cast<const ColliderRecord*>(o->getUserPointer()));
            } else if (o->getUserIndex() == physics_detail::kTagBody) {
                for (int slot : static_cast<const BodyRecord*>(o->getUserPointer())->solids)
                    consider(*colliders.Get(slot));
            }
        }
        if (t.canSweep) SweepTrigger(t, found);
    }
    // By key; of a pair found both overlapping and swept, the overlap stays.
    std::sort(foundPairs.begin(), foundPairs.end(), [](const TriggerPair& a, const TriggerPair& b) {
        return a.key != b.key ? a.key < b.key : a.passing < b.passing;
    });
    foundPairs.erase(std::unique(foundPairs.begin(), foundPairs.end(),
                                 [](const TriggerPair& a, const TriggerPair& b) { return a.key == b.key; }),
                     foundPairs.end());

    // Merge the sorted lists: gone pairs leave, new pairs enter, kept pairs keep their state. A pair that
    // was overlapping and is only swept now has come apart during the step: it leaves.
    mergedPairs.clear();
    stepExits.clear();
    stepEnters.clear();
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < foundPairs.size()) {
        if (j == foundPairs.size() || (i < pairs.size() && pairs[i].key < foundPairs[j].key)) {
            if (pairs[i].entered) stepExits.push_back(EventOf(colliders, pairs[i]));
            ++i;
        } else if (i == pairs.size() || foundPairs[j].key < pairs[i].key) {
            mergedPairs.push_back(foundPairs[j]);
            stepEnters.push_back(EventOf(colliders, foundPairs[j]));
            ++j;
        } else {
            if (!foundPairs[j].passing)
                mergedPairs.push_back(pairs[i]);
            else if (pairs[i].entered)
                stepExits.push_back(EventOf(colliders, pairs[i]));
            ++i;
            ++j;
        }
    }
    pairs.swap(mergedPairs);
    RememberSweepStarts();
}

void PhysicsWorld::Impl::DeliverStepEvents() {
    // Callbacks may disable colliders (which reports their leaves at once and drops their pairs), so each
    // event is checked against the live pair list first.
    auto find = [&](uint64_t key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const TriggerPair& p, uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? it : pairs.end();
    };
    for (size_t k = 0; k < stepExits.size(); ++k) {
        const TriggerEvent e = stepExits[k];
        Deliver(e, false);
    }
    for (size_t k = 0; k < stepEnters.size(); ++k) {
        const TriggerEvent e = stepEnters[k];
        auto it = find(e.key);
        if (it == pairs.end() || it->entered) continue;
        it->entered = true;
        const bool passing = it->passing;
        Deliver(e, true);
        if (!passing) continue;
        // Passed through within the step: its leave follows its enter, unless a callback has already
        // reported it by disabling one side.
        it = find(e.key);
        if (it == pairs.end()) continue;
        pairs.erase(it);
        Deliver(e, false);
    }
    stepExits.clear();
    stepEnters.clear();
}

void PhysicsWorld::Impl::DropPairsOf(const ColliderRecord& r, std::vector<TriggerEvent>& exits) {
    auto kept = pairs.begin();
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (it->firstSerial != r.serial && it->secondSerial != r.serial) {
            *kept++ = *it;
            continue;
        }
        if (it->entered) exits.push_back(EventOf(colliders, *it));
    }
    pairs.erase(kept, pairs.end());
}

void PhysicsWorld::Impl::Deliver(const TriggerEvent& event, bool enter) {
    if (!callbacksEnabled) return;
    Notify(event.first, event.second, enter);
    Notify(event.second, event.first, enter);
}

}  // namespace ks
