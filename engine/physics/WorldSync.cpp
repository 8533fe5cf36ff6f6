// Components to Bullet before a step or a query; dynamic bodies back to their transforms after a step.
#include <algorithm>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::ReadPoseIn;
using physics_detail::ReadWorldPose;
using physics_detail::SameRotation;
using physics_detail::SameVector;
using physics_detail::ToBt;
using physics_detail::ToKs;
using physics_detail::WorldPose;

namespace {

// Prefetch's lines for a size known here: the object's first byte, every 64 bytes on, and its last byte
// touch each of its lines, one prefetch each without a loop (about a third of the sync's instructions were
// Prefetch's loop over the lines of the records fetched ahead).
template <size_t kBytes>
void PrefetchWhole(const void* object) {
    if (!object) return;
    const char* bytes = static_cast<const char*>(object);
    [&]<size_t... kLine>(std::index_sequence<kLine...>) {
        (__builtin_prefetch(bytes + kLine * 64), ...);
    }
    (std::make_index_sequence<(kBytes + 63) / 64>{});
    __builtin_prefetch(bytes + kBytes - 1);
}

// SyncCollider's quick tests, inline in the walks so that an unedited collider that did not move costs no
// call: a standalone collider whose transform is unchanged, and a collider on its body's own object with
// the body's pose stamp as it was (see SyncCollider).
bool StandsAsSynced(const ColliderRecord& r, uint64_t since) {
    const Collider& c = *r.collider;
    const Transform& t = *r.transform;
    return r.placed && r.body < 0 && c.isTrigger == r.isTrigger && t.Parent() == r.parentWhenPlaced &&
           !t.ChangedSince(since) && SameVector(c.center, r.syncedCenter) &&
           SameBits(c.AuthoredShape(), r.syncedShape);
}

// A collider on its body's own object, with the body where the collider's last sync left it and the
// collider's numbers unedited: it is in place.
bool UneditedOnBody(const ColliderRecord& r, const BodyRecord& b) {
    const Collider& c = *r.collider;
    return r.syncedPose == b.poseStamp && SameVector(c.center, r.syncedCenter) &&
           SameBits(c.AuthoredShape(), r.syncedShape);
}

bool RidesAsSynced(const ColliderRecord& r, const BodyRecord& b) {
    return r.placed && r.body == b.slot && b.inWorld && r.transform == b.transform && UneditedOnBody(r, b) &&
           r.collider->isTrigger == r.isTrigger && r.transform->Parent() == r.parentWhenPlaced;
}

// SyncBodyPose's finding for a dynamic body (most of them lie at rest) whose fields are as applied and
// whose transform did not move since the last sync or its write-back: nothing to do.
bool DynamicAsSynced(const BodyRecord& b, uint64_t since) {
    const Rigidbody& body = *b.body;
    return b.inWorld && !b.kinematic && !body.isKinematic && body.mass == b.mass &&
           body.useGravity == b.gravity && body.drag == b.drag && body.angularDrag == b.angularDrag &&
           body.sleepThreshold == b.sleepThreshold && !b.teleported &&
           !b.transform->ChangedSince(std::max(since, b.writtenClock));
}

// A kinematic bone below a bone read in this sync: its pose composed on its bone's, as the hierarchy
// does, instead of a walk up to the root again (a ragdoll's bones sit a few transforms below each other).
WorldPose PoseBelow(const BodyRecord& above, const Transform& t) {
    const Transform& top = *above.transform;
    WorldPose in{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    const Transform* p = t.Parent();
    for (; p && p != &top; p = p->Parent()) in = physics_detail::ComposeIn(*p, in);
    if (!p) return ReadWorldPose(t);  // moved out from below its bone since the link was made
    return {above.lastPosition + above.lastRotation * Vector3::Scale(above.scale, in.position),
            above.lastRotation * in.rotation, Vector3::Scale(above.scale, in.scale)};
}

}  // namespace

void PhysicsWorld::Impl::Refresh() {
    // Records hold the poses as of the last sync: only what moved since (by the transforms' stamps) is
    // read again.
    const uint64_t since = syncedClock;
    syncedClock = Transform::ChangeClock();
    ++syncPass;
    followers = 0;
    placedInSync = false;
    ApplyStructure();
    // By index with the records a few bodies ahead fetched early: the walk is bound by memory, not work.
    // Each stage reads pointers that the stage before fetched: the body's record, then what it points at
    // (its component, transform, Bullet body and sole solid's record), then that solid's collider.
    constexpr int kAhead = 4;
    for (int i = 0; i < bodies.Extent(); ++i) {
        if (const BodyRecord* far = bodies.Get(i + 2 * kAhead)) PrefetchWhole<sizeof(BodyRecord)>(far);
        if (const BodyRecord* near = bodies.Get(i + kAhead)) {
            PrefetchWhole<sizeof(Rigidbody)>(near->body);
            PrefetchWhole<sizeof(Transform)>(near->transform);
            // Its collision object's part: the pose written here, and what the step reads next.
            PrefetchWhole<sizeof(btCollisionObject)>(near->rigid.get());
            if (near->soleSolid) PrefetchWhole<sizeof(ColliderRecord)>(near->soleSolid);
        }
        if (const BodyRecord* close = bodies.Get(i + kAhead / 2); close && close->soleSolid)
            PrefetchWhole<sizeof(Collider)>(close->soleSolid->collider);
        if (BodyRecord* b = bodies.Get(i)) SyncBody(*b, since);
    }
    syncScratch.assign(standaloneSlots.begin(), standaloneSlots.end());  // a sync may unplace
    for (int slot : syncScratch)
        if (ColliderRecord& r = *colliders.Get(slot); !StandsAsSynced(r, since)) SyncCollider(r, since);
    std::sort(movedCompounds.begin(), movedCompounds.end());
    for (int slot : movedCompounds) {
        BodyRecord* b = bodies.Get(slot);
        if (!b || !b->compoundMoved || !b->inWorld || !b->compound) continue;
        b->compoundMoved = false;
        b->compound->recalculateLocalAabb();
        if (!b->kinematic) b->rigid->activate(true);  // a shape change wakes a resting body
        if (!beforeStep) world.updateSingleAabb(b->rigid.get());
    }
    movedCompounds.clear();
    ApplyStructure();
    UpdateJoints();  // also notices edited joint settings
    quietClock = Transform::ChangeClock();
}

void PhysicsWorld::Impl::MarkFresh() {
    const Engine* engine = Engine::CurrentOrNull();
    fresh = engine != nullptr;
    freshFrame = engine ? engine->FrameCount() : 0;
}

void PhysicsWorld::Impl::RefreshBounds(bool onlyResting) {
    for (const physics_detail::PendingCollider& s : staleBounds) {
        const BodyRecord* b = bodies.Get(s.slot);
        if (!b || b->serial != s.serial || !b->inWorld) continue;
        if (onlyResting && b->rigid->isActive()) continue;
        world.updateSingleAabb(b->rigid.get());
    }
    staleBounds.clear();
}

void PhysicsWorld::Impl::EnsureFresh() {
    if (!staleBounds.empty()) RefreshBounds(false);
    const Engine* engine = Engine::CurrentOrNull();
    const bool settled = !structureDirty && !jointsDirty;
    if (fresh && engine && engine->FrameCount() == freshFrame) {
        // Later in a frame the poses stay as its first query saw them: only what was added or rebuilt since
        // is built, from its transforms as they are now. A walk of every record here made each shot of a
        // crowd (a pooled bullet joining the world) cost a whole sync.
        if (!settled) ApplyStructure();
        return;
    }
    // No transform moved since the world was last in step with them, and nothing waits to be built: the
    // first query of a frame costs what a later one does. (Fields edited by hand, such as a size, are
    // taken at the next step or SyncTransforms.)
    if (settled && Transform::ChangeClock() == quietClock) {
        MarkFresh();
        return;
    }
    Refresh();
    MarkFresh();
}

const BodyRecord* PhysicsWorld::Impl::NearestBodyAbove(BodyRecord& b) {
    const Transform& t = *b.transform;
    if (b.linkedVersion != bodySetVersion || t.Parent() != b.parentWhenLinked) {
        b.parentWhenLinked = t.Parent();
        b.parentBody = t.Parent() ? FindBodyFor(*t.Parent()) : -1;
        const BodyRecord* parent = bodies.Get(b.parentBody);
        b.parentBodySerial = parent ? parent->serial : 0;
        b.linkedVersion = bodySetVersion;
    }
    const BodyRecord* parent = bodies.Get(b.parentBody);
    return parent && parent->serial == b.parentBodySerial ? parent : nullptr;
}

void PhysicsWorld::Impl::SyncBody(BodyRecord& b, uint64_t since) {
    if (DynamicAsSynced(b, since))
        b.readPass = syncPass;
    else
        SyncBodyPose(b, since);
    if (b.soleSolid && b.inWorld && b.triggers.empty()) {
        if (!RidesAsSynced(*b.soleSolid, b)) SyncCollider(*b.soleSolid, since);
        return;
    }
    // While the body's records are at hand. Backwards: a collider that leaves takes only itself off the
    // lists.
    for (size_t i = b.solids.size(); i-- > 0;)
        if (i < b.solids.size()) SyncCollider(*colliders.Get(b.solids[i]), since);
    for (size_t i = b.triggers.size(); i-- > 0;)
        if (i < b.triggers.size()) SyncCollider(*colliders.Get(b.triggers[i]), since);
}

void PhysicsWorld::Impl::SyncBodyPose(BodyRecord& b, uint64_t since) {
    if (!b.inWorld) return;  // rebuilt from fresh poses anyway
    const Rigidbody& body = *b.body;
    if (body.isKinematic != b.kinematic || (!b.kinematic && body.mass != b.mass)) {
        if (!body.isKinematic && b.kinematic) b.zeroVelocity = true;
        b.dirty = true;
        structureDirty = true;
        return;
    }
    btRigidBody& rigid = *b.rigid;
    if (body.useGravity != b.gravity) {
        b.gravity = body.useGravity;
        const bool on = b.gravity && !b.kinematic;
        rigid.setFlags(on ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                          : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(on ? world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
        rigid.activate(true);
    }
    if (body.drag != b.drag || body.angularDrag != b.angularDrag) {
        b.drag = body.drag;
        b.angularDrag = body.angularDrag;
        rigid.setDamping(b.drag, b.angularDrag);
    }
    if (body.sleepThreshold != b.sleepThreshold) {
        b.sleepThreshold = body.sleepThreshold;
        physics_detail::ApplySleepThreshold(rigid, b.sleepThreshold);
    }
    const BodyRecord* above = b.kinematic ? NearestBodyAbove(b) : nullptr;
    // A kinematic body below a dynamic one follows the poses the step writes back.
    if (above && !above->kinematic) ++followers;
    // A pose written back after the last sync is still known while nothing moved after the write.
    if (!b.teleported && !b.transform->ChangedSince(std::max(since, b.writtenClock))) {
        b.readPass = syncPass;
        return;
    }
    const Transform& t = *b.transform;
    const WorldPose pose = above && above->readPass == syncPass ? PoseBelow(*above, t) : ReadWorldPose(t);
    if (!SameVector(pose.scale, b.scale)) {  // every attached shape rescales
        DropCompound(b);
        return;
    }
    const bool jumped = b.teleported;
    b.teleported = false;
    if (jumped) ForgetSweepStarts(b);
    b.readPass = syncPass;
    if (SameVector(pose.position, b.lastPosition) && SameRotation(pose.rotation, b.lastRotation)) return;
    // A kinematic body follows (Bullet derives its velocity from the move, and its triggers sweep the way);
    // a dynamic one, or a teleported one, jumps.
    const btTransform bodyPose = ToBt(pose.rotation, pose.position + pose.rotation * b.centerOfMass);
    rigid.setWorldTransform(bodyPose);
    if (!b.kinematic || jumped) rigid.setInterpolationWorldTransform(bodyPose);
    if (!b.kinematic) {
        ForgetSweepStarts(b);
        rigid.activate(true);
    } else if (!b.joints.empty()) {
        WakeJointedTo(b);
    }
    if (!beforeStep) world.updateSingleAabb(&rigid);
    b.lastPosition = pose.position;
    b.lastRotation = pose.rotation;
    b.bulletPose = bodyPose;
    b.poseStamp = ++poseClock;
}

void PhysicsWorld::Impl::SetColliderWorld(ColliderRecord& r, const btTransform& placement) {
    r.world = placement;
    r.geometry = r.dims;
    r.geometry.center = ToKs(placement.getOrigin());
    r.geometry.rotation = ToKs(placement.getRotation());
}

void PhysicsWorld::Impl::SyncCollider(ColliderRecord& r, uint64_t since) {
    if (!r.placed) return;
    const Collider& c = *r.collider;
    const Transform& t = *r.transform;
    if (c.isTrigger != r.isTrigger || t.Parent() != r.parentWhenPlaced) {
        Unplace(r);  // placed again, by the new rules, before the step or query goes on
        return;
    }
    BodyRecord* b = bodies.Get(r.body);
    if (!b) {
        bool reshaped = false;
        if (!t.ChangedSince(since) && SameVector(c.center, r.syncedCenter)) {
            // Numbers as they were give the geometry the shape was built with.
            const ShapeNumbers numbers = c.AuthoredShape();
            if (SameBits(numbers, r.syncedShape)) return;
            r.syncedShape = numbers;
            reshaped = UpdateShape(r, c.ScaledGeometry(r.worldScale));
            if (!reshaped) return;  // nothing moved, nothing resized
        }
        const WorldPose pose = ReadWorldPose(t);
        reshaped = UpdateShape(r, c.ScaledGeometry(pose.scale)) || reshaped;
        r.worldScale = pose.scale;
        r.syncedCenter = c.center;
        r.syncedShape = c.AuthoredShape();
        const Vector3 position = pose.TransformPoint(c.center);
        if (!reshaped && SameVector(position, r.localPosition) &&
            SameRotation(pose.rotation, r.localRotation))
            return;
        r.localPosition = position;
        r.localRotation = pose.rotation;
        SetColliderWorld(r, ToBt(r.localRotation, r.localPosition));
        r.object->setWorldTransform(r.world);
        world.updateSingleAabb(r.object.get());
        return;
    }
    if (!b->inWorld) return;  // the body rebuilds and places it from fresh poses
    const Transform& bodyTransform = *b->transform;
    const bool onBody = &t == &bodyTransform;  // the common case: nothing lies between them
    // On its body's own object, with the body where this sync last left it and the collider's numbers
    // unedited, the collider is in place: a resting body's, or one that the step did not move.
    if (onBody && UneditedOnBody(r, *b)) return;
    if (SyncOnBody(r, *b, onBody) && onBody) {
        r.syncedPose = b->poseStamp;
        r.syncedCenter = c.center;
        r.syncedShape = c.AuthoredShape();
    }
}

bool PhysicsWorld::Impl::SyncOnBody(ColliderRecord& r, BodyRecord& b, bool onBody) {
    const Collider& c = *r.collider;
    const Transform& t = *r.transform;
    const Transform& bodyTransform = *b.transform;
    if (!onBody && !t.IsChildOf(bodyTransform)) {
        Unplace(r);
        return false;
    }
    const WorldPose in = onBody ? WorldPose{} : ReadPoseIn(t, bodyTransform);
    const ShapeGeometry dims = c.ScaledGeometry(Vector3::Scale(b.scale, in.scale));
    if (!r.isTrigger && r.shape &&
        !(dims.halfExtents == r.dims.halfExtents && dims.radius == r.dims.radius &&
          dims.halfSegment == r.dims.halfSegment)) {
        DropCompound(b);  // rebuilt with the new shape
        return false;
    }
    if (r.isTrigger) UpdateShape(r, dims);
    // On the body's own object the identity pose would give 0 + centre: the same numbers, unrotated.
    const Vector3 inBody = onBody ? Vector3() + c.center : in.TransformPoint(c.center);
    const Vector3 position = Vector3::Scale(b.scale, inBody) - b.centerOfMass;
    if (!SameVector(position, r.localPosition) || !SameRotation(in.rotation, r.localRotation)) {
        r.localPosition = position;
        r.localRotation = in.rotation;
        if (!r.isTrigger && b.direct) {
            DropCompound(b);  // no longer at the centre: rebuilt with a compound
            return false;
        }
        if (!r.isTrigger) {
            b.compound->updateChildTransform(r.childIndex, ToBt(r.localRotation, r.localPosition), false);
            if (!b.compoundMoved) movedCompounds.push_back(b.slot);
            b.compoundMoved = true;
        }
    }
    // A direct body's one solid sits exactly at the body's pose (the identity offset is exact).
    const bool atBody = !r.isTrigger && b.direct;
    const btTransform placement = atBody
                                      ? b.rigid->getWorldTransform()
                                      : b.rigid->getWorldTransform() * ToBt(r.localRotation, r.localPosition);
    if (placement == r.world) return true;
    if (atBody && b.kinematic && placement == b.bulletPose) {
        // Placed from the transform's rotation: its quaternion is at hand, no need to take it from the
        // matrix.
        r.world = placement;
        r.geometry = r.dims;
        r.geometry.center = ToKs(placement.getOrigin());
        r.geometry.rotation = b.lastRotation;
        return true;
    }
    SetColliderWorld(r, placement);
    if (r.isTrigger) {
        r.object->setWorldTransform(r.world);
        world.updateSingleAabb(r.object.get());
    }
    return true;
}

bool PhysicsWorld::Impl::WritesBack(BodyRecord& b) {
    if (b.decidedAtStep == stepCount) return b.writtenAtStep == stepCount;
    b.decidedAtStep = stepCount;
    if (!b.inWorld || b.kinematic) return false;
    // A body the step left asleep was not moved by it: Bullet puts an island to sleep before it solves
    // and integrates, and only then (never at the step's end) does a dynamic body fall asleep. Its pose is
    // the one last synced or written back, so its activation state (which the step has just read) stands
    // for its pose (which it left cold).
    const btRigidBody& rigid = *b.rigid;
    bool writes =
        rigid.getActivationState() != ISLAND_SLEEPING && !(rigid.getWorldTransform() == b.bulletPose);
    if (!writes) {
        const BodyRecord* above = NearestBodyAbove(b);
        writes = above && WritesBack(*bodies.Get(above->slot));
    }
    if (writes) b.writtenAtStep = stepCount;
    return writes;
}

void PhysicsWorld::Impl::WriteBack() {
    // Parents before children: writing a parent moves its children's transforms, so each child body is
    // written after, and a child body that did not move is written too, to undo its parent's drag. Only
    // the bodies written are ordered (the resting dead, most of the dynamic bodies, are not).
    ++stepCount;
    writeOrder.clear();
    bodies.ForEach([&](BodyRecord& b) {
        if (!WritesBack(b)) return;
        const auto depth = static_cast<uint64_t>(physics_detail::HierarchyDepth(*b.transform));
        writeOrder.emplace_back((depth << 32) | b.serial, b.slot);
    });
    std::sort(writeOrder.begin(), writeOrder.end());
    for (const auto& [order, slot] : writeOrder) {
        BodyRecord& b = *bodies.Get(slot);
        Transform& t = *b.transform;
        const btTransform& pose = b.rigid->getWorldTransform();
        const Quaternion rotation = ToKs(pose.getRotation());
        const Vector3 position = ToKs(pose.getOrigin()) - rotation * b.centerOfMass;
        // Right below a body written before it in this loop, the parent's pose is the one just read back
        // there (nothing above that body has moved since, and its scale is as this step's sync found it).
        const BodyRecord* above = NearestBodyAbove(b);
        if (above && above->writtenAtStep == stepCount && above->transform == t.Parent()) {
            const WorldPose parent{above->lastPosition, above->lastRotation, above->scale};
            physics_detail::WriteWorldPoseBelow(t, parent, position, rotation);
        } else {
            physics_detail::WriteWorldPose(t, position, rotation);
        }
        // What the transform now says (to rounding), so an unmoved transform is not taken for a teleport.
        const WorldPose written = ReadWorldPose(t);
        b.lastPosition = written.position;
        b.lastRotation = written.rotation;
        b.writtenClock = Transform::ChangeClock();
        b.bulletPose = pose;
        b.poseStamp = ++poseClock;
        staleBounds.push_back({b.slot, b.serial});
        for (int s : b.solids) {
            ColliderRecord& c = *colliders.Get(s);
            SetColliderWorld(c, pose * ToBt(c.localRotation, c.localPosition));
        }
        for (int s : b.triggers) {
            ColliderRecord& c = *colliders.Get(s);
            SetColliderWorld(c, pose * ToBt(c.localRotation, c.localPosition));
            c.object->setWorldTransform(c.world);
            world.updateSingleAabb(c.object.get());
        }
    }
}

}  // namespace ks
