#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletPool.h"
#include "engine/physics/detail/Prefetch.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::JointRecord;
using physics_detail::TriggerEvent;

namespace {

// Room for a busy fight's trigger pass and overlap queries from the start, so that a step rarely meets a
// new high of pairs or candidates (each would grow a list: an allocation mid-fight).
constexpr size_t kTriggerRoom = 256;

// Moves a count by delta (never below 0); true when it grew, so that room must follow.
bool Recount(size_t& count, int delta) {
    if (delta <= 0) {
        count -= std::min(count, static_cast<size_t>(-delta));
        return false;
    }
    count += static_cast<size_t>(delta);
    return true;
}

// Room in a list for `count` entries, growing by doubling so that a load of many stays linear.
template <class List>
void Room(List& list, size_t count) {
    if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, Scene& scene_) : owner(owner_), scene(scene_) {
    physics_detail::EnsureBulletMemory();  // the pooled allocator is linked into every program with a world
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders refresh their bounds themselves when they move; Bullet need not redo them every step.
    world.setForceUpdateAllAabbs(false);
    // Ragdoll bones, guns and the player lie and land on boxes: exact contacts, and both ends of a capsule
    // lying on a face at once, for less than GJK and EPA cost.
    physics_detail::RegisterRoundedBox(dispatcher, roundedBox, roundedBoxSwapped);
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Process-wide hooks; the callback finds the right world through the shapes' records.
    gCompoundChildShapePairCallback = &physics_detail::ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &physics_detail::ChildShapesMayTouch;
    gDeactivationTime = physics_detail::kRestSeconds;
    candidates.reserve(kTriggerRoom);
    overlapScratch.reserve(kTriggerRoom);
    exitLists.emplace_back().reserve(kTriggerRoom);  // a removal's leaves; deeper lists when nested
    constexpr size_t kColliderRoom = 32;             // a body's colliders while it is built or joins
    buildScratch.reserve(kColliderRoom);
    attachedScratch.reserve(kColliderRoom);
    pairs.reserve(kTriggerRoom);
    foundPairs.reserve(kTriggerRoom);
    mergedPairs.reserve(kTriggerRoom);
    stepExits.reserve(kTriggerRoom);
    stepEnters.reserve(kTriggerRoom);
    // And for the joints of the ragdolls a fight makes limp: their lists would grow at the first deaths.
    constexpr size_t kJointRoom = 256;
    for (std::vector<int>* list : {&jointQueue, &jointWork, &watchedJoints}) list->reserve(kJointRoom);
}

PhysicsWorld::Impl::~Impl() {
    // Normally every component has unregistered by now (the scene destroys its objects first); unbind any
    // left, and take every Bullet object out of the world before the records that own them go.
    joints.ForEach([&](JointRecord& j) {
        DropJoint(j);
        j.joint->world_ = nullptr;
        j.joint->slot_ = -1;
    });
    colliders.ForEach([&](ColliderRecord& r) {
        RemoveStandalone(r);
        r.collider->world_ = nullptr;
        r.collider->slot_ = -1;
    });
    bodies.ForEach([&](BodyRecord& b) {
        if (b.inWorld) world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
        b.body->world_ = nullptr;
        b.body->slot_ = -1;
    });
}

void PhysicsWorld::Impl::ExpectColliders(int delta) {
    if (!Recount(expectedColliders, delta)) return;
    colliders.Stock(expectedColliders, [](ColliderRecord&) {});
    for (auto* list : {&pending, &placing}) Room(*list, expectedColliders);
    for (auto* list : {&standaloneSlots, &triggerSlots}) Room(*list, expectedColliders);
}

void PhysicsWorld::Impl::ExpectBodies(int delta) {
    if (!Recount(expectedBodies, delta)) return;
    // A fresh body's lists start with room for a ragdoll bone's or a gun's few colliders and joints.
    bodies.Stock(expectedBodies, [](BodyRecord& b) {
        b.solids.reserve(4);
        b.triggers.reserve(2);
        b.joints.reserve(4);
    });
    bodyByObject.Reserve(expectedBodies);
    // Every body may be written back once the dead go limp.
    Room(staleBounds, 2 * expectedBodies);
    Room(writeOrder, 2 * expectedBodies);
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    std::unique_ptr<ColliderRecord> record = colliders.Take();
    record->owner = this;
    record->collider = &c;
    record->transform = &c.transform();
    record->serial = nextSerial++;
    const int slot = colliders.Add(std::move(record));
    colliders.Get(slot)->slot = slot;
    c.world_ = &owner;
    c.slot_ = slot;
    pending.push_back({slot, colliders.Get(slot)->serial});
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderRecord* r = colliders.Get(c.slot_);
    if (!r || r->collider != &c) return;
    // Leaves are reported at once, while the collider still exists, so the other side's lists stay true.
    // A leave's handler may remove colliders in turn: each depth has a kept list of its own.
    if (exitLists.size() <= removalDepth) exitLists.emplace_back().reserve(kTriggerRoom);
    std::vector<TriggerEvent>& exits = exitLists[removalDepth];
    exits.clear();
    DropPairsOf(*r, exits);
    Unplace(*r, false);  // an entry queued earlier stays behind, stale by its serial
    RemoveStandalone(*r);
    // A hierarchy is usually taken apart in the order it was built: the next record is likely next.
    physics_detail::Prefetch(colliders.Get(c.slot_ + 1), sizeof(ColliderRecord));
    colliders.Remove(c.slot_);
    c.world_ = nullptr;
    c.slot_ = -1;
    struct Nested {
        size_t& depth;
        explicit Nested(size_t& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested(removalDepth);
    for (const TriggerEvent& e : exits) Deliver(e, false);
}

void PhysicsWorld::Impl::ForgetCollider(Collider& c) {
    const auto id = static_cast<uint32_t>(c.GetInstanceID());
    if (auto own = ignoredPartners.find(id); own != ignoredPartners.end()) {
        for (uint32_t partner : own->second) {
            ignored.erase(physics_detail::PairKey(id, partner));
            if (auto other = ignoredPartners.find(partner); other != ignoredPartners.end()) {
                std::vector<uint32_t>& list = other->second;
                list.erase(std::remove(list.begin(), list.end(), id), list.end());
            }
        }
        ignoredPartners.erase(own);
    }
    c.hasIgnoredPairs_ = false;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& b) {
    const GameObject* object = &b.gameObject();
    if (bodyByObject.Find(object) >= 0) {
        Log::Warning("Rigidbody ignored: object '" + b.Name() + "' already has a rigid body");
        return;
    }
    std::unique_ptr<BodyRecord> record = bodies.Take();
    record->body = &b;
    record->transform = &b.transform();
    record->serial = nextSerial++;
    const int slot = bodies.Add(std::move(record));
    bodies.Get(slot)->slot = slot;
    bodyByObject.Set(object, slot);
    b.world_ = &owner;
    b.slot_ = slot;
    // Only a body with children can become the nearest body above of another; a leaf (a pooled bullet, a
    // dropped gun) spares every kinematic bone its search up the hierarchy.
    if (!b.transform().Children().empty()) ++bodySetVersion;
    // Colliders below it that belonged to a body further up (or were static) now move with this one; in
    // slot order, as they are queued to be placed again.
    std::vector<int>& below = attachedScratch;
    below.clear();
    CollectPlacedBelow(b.transform(), below);
    std::sort(below.begin(), below.end());
    for (int s : below) Unplace(*colliders.Get(s));
    structureDirty = true;
    jointsDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& b) {
    BodyRecord* record = bodies.Get(b.slot_);
    if (!record || record->body != &b) return;
    DropJointsOf(record->slot);
    std::vector<int>& attached = attachedScratch;  // Unplace edits the body's lists
    attached.assign(record->solids.begin(), record->solids.end());
    attached.insert(attached.end(), record->triggers.begin(), record->triggers.end());
    for (int slot : attached)
        if (ColliderRecord* r = colliders.Get(slot)) Unplace(*r);
    if (record->inWorld) world.removeRigidBody(record->rigid.get());
    if (record->rigid)
        record->rigid->setCollisionShape(&placeholderShape);  // kept as a spare: no shape of ours
    bodyByObject.Erase(&b.gameObject());
    physics_detail::Prefetch(bodies.Get(b.slot_ + 1), sizeof(BodyRecord));  // likely next, as above
    nextRemovalHint = b.slot_ + 1;
    bodies.Remove(b.slot_);
    if (!b.transform().Children().empty()) ++bodySetVersion;  // as in AddBody
    b.world_ = nullptr;
    b.slot_ = -1;
    structureDirty = true;
    jointsDirty = true;
}

void PhysicsWorld::Impl::AddJoint(CharacterJoint& j) {
    std::unique_ptr<JointRecord> record = joints.Take();
    record->joint = &j;
    const int slot = joints.Add(std::move(record));
    JointRecord& added = *joints.Get(slot);
    added.slot = slot;
    SetJointWaiting(added, true);
    j.world_ = &owner;
    j.slot_ = slot;
    jointsDirty = true;
}

void PhysicsWorld::Impl::RemoveJoint(CharacterJoint& j) {
    JointRecord* record = joints.Get(j.slot_);
    if (!record || record->joint != &j) return;
    DropJoint(*record);
    SetJointWaiting(*record, false);
    // Likely next, as for colliders: the next joint, and what the next body's removal reaches.
    physics_detail::Prefetch(joints.Get(j.slot_ + 1), sizeof(JointRecord));
    if (const BodyRecord* next = bodies.Get(nextRemovalHint)) {
        physics_detail::Prefetch(next->rigid.get(), sizeof(btCollisionObject));
        physics_detail::Prefetch(next->solids.data(), sizeof(int));
        physics_detail::Prefetch(next->joints.data(), sizeof(int));
    }
    nextRemovalHint = -1;
    joints.Remove(j.slot_);
    j.world_ = nullptr;
    j.slot_ = -1;
}

void PhysicsWorld::Impl::CollectPlacedBelow(const Transform& t, std::vector<int>& out) const {
    for (const auto& component : t.gameObject().Components()) {
        const auto* c = dynamic_cast<const Collider*>(component.get());
        if (!c || c->world_ != &owner) continue;
        if (const ColliderRecord* r = colliders.Get(c->slot_); r && r->collider == c && r->placed)
            out.push_back(r->slot);
    }
    for (const Transform* child : t.Children()) CollectPlacedBelow(*child, out);
}

BodyRecord* PhysicsWorld::Impl::ReadyBody(const Rigidbody& b) {
    if (b.world_ != &owner) return nullptr;
    ApplyStructure();
    BodyRecord* record = bodies.Get(b.slot_);
    if (!record || record->body != &b) return nullptr;
    const bool modeChanged = b.isKinematic != record->kinematic;
    if (modeChanged || (!b.isKinematic && b.mass != record->mass) || !record->inWorld) {
        if (modeChanged && !b.isKinematic) record->zeroVelocity = true;
        BuildBody(*record);
        UpdateJoints();
    }
    return record;
}

void PhysicsWorld::Impl::Step(float dt) {
    if (!(dt > 0.0f)) return;
    if (stepping) {
        Log::Warning("PhysicsWorld::Step called from a trigger callback; ignored");
        return;
    }
    stepping = true;
    lastStep = dt;
    if (!staleBounds.empty()) RefreshBounds(true);
    beforeStep = true;
    Refresh();
    beforeStep = false;
    world.stepSimulation(dt, 0, dt);
    const bool quiet = quietClock == Transform::ChangeClock();
    WriteBack();
    // The step's own writes leave the world in step with the transforms, unless a kinematic body follows
    // a dynamic one (it must be moved to its parent's new pose at the next sync) or may (a body was built
    // in this sync, after the count).
    if (quiet && followers == 0 && !placedInSync) quietClock = Transform::ChangeClock();
    MarkFresh();
    DetectTriggers();
    DeliverStepEvents();
    stepping = false;
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return impl_->Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                int layerMask) {
    return impl_->OverlapSphere(center, radius, layerMask, results);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    impl_->SetIgnored(a, b, ignore);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return impl_->ignored.count(physics_detail::PairKey(static_cast<uint32_t>(a.GetInstanceID()),
                                                        static_cast<uint32_t>(b.GetInstanceID()))) > 0;
}

void PhysicsWorld::SyncTransforms() {
    impl_->Refresh();
    impl_->MarkFresh();
}

Vector3 PhysicsWorld::Gravity() const {
    return physics_detail::ToKs(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->world.setGravity(physics_detail::ToBt(gravity));
    // Bullet copies the world's gravity into each body when it is added; refresh the ones that use it.
    impl_->bodies.ForEach([&](BodyRecord& b) {
        if (b.inWorld && b.gravity && !b.kinematic) {
            b.rigid->setGravity(physics_detail::ToBt(gravity));
            b.rigid->activate(true);
        }
    });
}

void PhysicsWorld::SetCallbacksEnabled(bool enabled) {
    impl_->callbacksEnabled = enabled;
}

int PhysicsWorld::ColliderCount() const {
    return impl_->colliders.Count();
}
int PhysicsWorld::BodyCount() const {
    return impl_->bodies.Count();
}

int PhysicsWorld::ConnectedJointCount() const {
    impl_->ApplyStructure();
    int count = 0;
    impl_->joints.ForEach([&](const JointRecord& j) { count += j.constraint ? 1 : 0; });
    return count;
}

}  // namespace ks
