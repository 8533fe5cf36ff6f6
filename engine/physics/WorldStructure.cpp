// Placing colliders (static, trigger, or child of a body's compound) and building rigid bodies.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::ReadPoseIn;
using physics_detail::ReadWorldPose;
using physics_detail::ToBt;
using physics_detail::WorldPose;

namespace {

// The list must already be ascending. A slot that is already listed would be inserted a second
// time, so callers insert once per placement.
void InsertSorted(std::vector<int>& slots, int slot) {
    slots.insert(std::lower_bound(slots.begin(), slots.end(), slot), slot);
}
// Takes out one entry at most, and a slot that is not listed leaves the list as it was.
void EraseSorted(std::vector<int>& slots, int slot) {
    auto it = std::lower_bound(slots.begin(), slots.end(), slot);
    if (it != slots.end() && *it == slot) slots.erase(it);
}

constexpr float kFriction = 0.6f;  // the usual default material
// Floor for the mass of a simulated body: Bullet reads mass 0 as "static", so a body authored with
// 0 would otherwise stop moving.
constexpr float kMinMass = 1e-4f;

// Compares size only. Centre and rotation are left out, so a collider that merely moved keeps its
// Bullet shape.
bool SameDims(const ShapeGeometry& a, const ShapeGeometry& b) {
    return a.kind == b.kind && physics_detail::SameVector(a.halfExtents, b.halfExtents) &&
           a.radius == b.radius && a.halfSegment == b.halfSegment;
}

std::unique_ptr<btConvexShape> MakeShape(const ShapeGeometry& dims) {
    switch (dims.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(ToBt(dims.halfExtents));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(dims.radius);
        case ShapeKind::Capsule:
            // Bullet wants the distance between the cap centres, not the overall height: radius
            // 0.3 and halfSegment 0.5 pass 1.0, for a capsule 1.6 long.
            return std::make_unique<btCapsuleShape>(dims.radius, 2.0f * dims.halfSegment);
    }
    return std::make_unique<btSphereShape>(dims.radius);
}

// Diagonal inertia of the body's solids about its centre of mass, each solid weighing its share of the
// mass by volume. Off-diagonal terms are dropped (Bullet bodies take a diagonal tensor).
btVector3 CompoundInertia(const std::vector<const ColliderRecord*>& solids, float mass, float totalVolume) {
    // A solid ball has 2/5 m r^2, which for r = 0.5 is 0.1 m. Zero here would be read by Bullet as
    // a body that cannot be turned. The negated test also sends a NaN volume this way.
    if (solids.empty() || !(totalVolume > 0.0f)) return btVector3(0.1f, 0.1f, 0.1f) * mass;  // a 0.5 m ball
    btVector3 total(0.0f, 0.0f, 0.0f);
    for (const ColliderRecord* c : solids) {
        // With mass 10 and volumes 1 and 3, the solids weigh 2.5 and 7.5.
        const float m = mass * ShapeVolume(c->dims) / totalVolume;
        btVector3 own;
        c->shape->calculateLocalInertia(m, own);
        const btMatrix3x3 r(ToBt(c->localRotation));
        const btVector3 d = ToBt(c->localPosition);
        for (int k = 0; k < 3; ++k) {
            float rotated = 0.0f;
            // The diagonal of R I R^T, for a shape whose own tensor is diagonal. A quarter turn
            // about z, for example, swaps the x and y moments.
            for (int j = 0; j < 3; ++j) rotated += r[k][j] * r[k][j] * own[j];
            // Parallel axis theorem: d^2 - d[k]^2 is the squared distance from axis k. For d = (3,
            // 0, 4) that is 16, 25 and 9. It holds only if localPosition is already relative to
            // the centre of mass, so BuildBody subtracts the centre first.
            total[k] += rotated + m * (d.length2() - d[k] * d[k]);
        }
    }
    return total;
}

}  // namespace

// Resets the record for its next collider but keeps the Bullet allocations. dims must stay with
// shape, because UpdateShape compares them to decide whether the kept shape still fits. The
// object's user pointer stays right because the record does not move. The reset forgets inWorld as
// well, so the object must have left Bullet's world before.
void physics_detail::ColliderRecord::Recycle() {
    std::unique_ptr<btConvexShape> keptShape = std::move(shape);
    std::unique_ptr<btCollisionObject> keptObject = std::move(object);
    const ShapeGeometry keptDims = dims;
    *this = ColliderRecord{};
    shape = std::move(keptShape);
    object = std::move(keptObject);
    dims = keptDims;
}

// Keeps the rigid body and the capacity of the three lists. The compound is not kept, so the rigid
// body must no longer point at it; DropCompound sees to that by giving it the placeholder.
void physics_detail::BodyRecord::Recycle() {
    std::unique_ptr<btRigidBody> keptRigid = std::move(rigid);
    std::vector<int> keptSolids = std::move(solids), keptTriggers = std::move(triggers),
                     keptJoints = std::move(joints);
    *this = BodyRecord{};
    rigid = std::move(keptRigid);
    solids = std::move(keptSolids);
    triggers = std::move(keptTriggers);
    joints = std::move(keptJoints);
    solids.clear();
    triggers.clear();
    joints.clear();
}

// The order matters: Place fills the bodies' collider lists, BuildBody turns those lists into
// shapes, mass and centre of mass, and the joints take their frames from the built bodies.
void PhysicsWorld::Impl::ApplyStructure() {
    if (structureDirty) {
        // Cleared before the work, so that a change marked while it runs is not lost.
        structureDirty = false;
        // Swapping leaves pending free to take new entries without disturbing the loop, and both
        // vectors keep their memory.
        placing.swap(pending);
        // An entry may be out of date: the slot may hold another collider by now, which the serial
        // shows, or the collider may have been placed through an earlier entry.
        for (const physics_detail::PendingCollider& p : placing)
            if (ColliderRecord* r = colliders.Get(p.slot); r && r->serial == p.serial && !r->placed)
                Place(*r);
        placing.clear();
        // Runs after all placements, so a body that gains five colliders is built once.
        bodies.ForEach([&](BodyRecord& b) {
            if (b.dirty) BuildBody(b);
        });
    }
    // Tested last because BuildBody sets jointsDirty when a centre of mass moves.
    if (jointsDirty) UpdateJoints();
}

// Walks up from the object itself, so the nearest body wins: a collider under a forearm with a
// body joins the forearm, not the torso above it. -1 means the collider stands alone.
int PhysicsWorld::Impl::FindBodyFor(const Transform& t) const {
    for (const Transform* p = &t; p; p = p->Parent()) {
        if (const int slot = bodyByObject.Find(&p->gameObject()); slot >= 0) return slot;
    }
    return -1;
}

// Sorted by serial although it holds slots: slot 2 with serial 9 goes after slot 7 with serial 4.
// Each listed slot must still be occupied, since the comparison reads its record unchecked; a
// collider is therefore unplaced before its record goes.
void PhysicsWorld::Impl::InsertBySerial(std::vector<int>& slots, const ColliderRecord& r) const {
    // Registration order, so the compound (and so the simulation) does not depend on re-placement churn.
    auto it = std::lower_bound(slots.begin(), slots.end(), r.serial, [&](int slot, uint32_t serial) {
        return colliders.Get(slot)->serial < serial;
    });
    slots.insert(it, r.slot);
}

// Expects a collider that is not placed. One under a body is only listed here, and BuildBody gives
// it shape and pose later; one without a body is finished at once. A trigger without a body stands
// in both triggerSlots and standaloneSlots.
void PhysicsWorld::Impl::Place(ColliderRecord& r) {
    Collider& c = *r.collider;
    const Transform& t = *r.transform;
    r.placed = true;
    r.isTrigger = c.isTrigger;
    r.parentWhenPlaced = t.Parent();
    r.body = FindBodyFor(t);
    if (r.isTrigger) InsertSorted(triggerSlots, r.slot);
    if (r.body < 0) InsertSorted(standaloneSlots, r.slot);
    if (BodyRecord* b = bodies.Get(r.body)) {
        // The body places its colliders when it builds, from fresh poses.
        if (r.isTrigger) {
            InsertBySerial(b->triggers, r);
        } else {
            InsertBySerial(b->solids, r);
            // A new solid changes the shape, centre of mass and inertia, so the old build is taken
            // apart. That also clears inWorld, which keeps SwitchModeInPlace from taking the short
            // way. A trigger changes none of these.
            DropCompound(*b);
        }
        b->dirty = true;
        structureDirty = true;
        return;
    }
    const WorldPose pose = ReadWorldPose(t);
    UpdateShape(r, c.ScaledGeometry(pose.scale));
    r.worldScale = pose.scale;
    r.syncedCenter = c.center;
    r.syncedShape = c.AuthoredShape();
    // Without a body, localPosition and localRotation hold the world pose; under a body they are
    // relative to its centre of mass.
    r.localPosition = pose.TransformPoint(c.center);
    r.localRotation = pose.rotation;
    SetColliderWorld(r, ToBt(r.localRotation, r.localPosition));
    // Comes last because it hands r.shape and r.world to Bullet.
    AddStandalone(r);
}

// Undoes Place using the record's own isTrigger and body, not the collider's present values: those
// tell which lists it was put in. Both must be read before they are reset below. With placeAgain
// the collider is queued for the next ApplyStructure.
void PhysicsWorld::Impl::Unplace(ColliderRecord& r, bool placeAgain) {
    if (!r.placed) return;
    if (r.isTrigger) EraseSorted(triggerSlots, r.slot);
    if (r.body < 0) EraseSorted(standaloneSlots, r.slot);
    if (BodyRecord* b = bodies.Get(r.body)) {
        auto& list = r.isTrigger ? b->triggers : b->solids;
        list.erase(std::remove(list.begin(), list.end(), r.slot), list.end());
        if (!r.isTrigger) DropCompound(*b);
    }
    RemoveStandalone(r);
    r.placed = false;
    r.body = -1;
    r.childIndex = -1;
    if (placeAgain) pending.push_back({r.slot, r.serial});
    structureDirty = true;
}

// Serves colliders without a body and also triggers under one, which BuildBody passes in. If the
// object is already in the world, only its shape, flags and pose are renewed.
void PhysicsWorld::Impl::AddStandalone(ColliderRecord& r) {
    if (!r.object) {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setUserPointer(&r);
        r.object->setUserIndex(physics_detail::kTagCollider);
        r.object->setFriction(kFriction);
    }
    r.object->setCollisionShape(r.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still found, but the solver does not push anything apart.
    if (r.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    r.object->setWorldTransform(r.world);
    r.canSweep = false;  // placed afresh: no way travelled yet
    if (!r.inWorld) {
        world.addCollisionObject(r.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
        r.inWorld = true;
    }
    // Never simulated; it refreshes its own bounds when it moves.
    r.object->forceActivationState(ISLAND_SLEEPING);
}

// Solids under a body have no object in the world, so Unplace may call this for them too. The
// object itself is kept for the next placement.
void PhysicsWorld::Impl::RemoveStandalone(ColliderRecord& r) {
    if (!r.inWorld) return;
    world.removeCollisionObject(r.object.get());
    r.inWorld = false;
}

// Returns true if the shape was replaced. The order protects the old shape's users: cached pairs
// are dropped and the object is pointed at the new shape before the old one is freed.
bool PhysicsWorld::Impl::UpdateShape(ColliderRecord& r, const ShapeGeometry& dims) {
    if (r.shape && SameDims(r.dims, dims)) return false;
    std::unique_ptr<btConvexShape> shape = MakeShape(dims);
    shape->setUserPointer(&r);
    // A body's compound may still point at the old shape: callers rebuild the body (BuildBody does this
    // before it makes the new compound, and the old one never touches its children again).
    if (r.inWorld) {
        // Cached contact algorithms know the old shape: drop them before it goes.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(r.object->getBroadphaseHandle(),
                                                                  &dispatcher);
        r.object->setCollisionShape(shape.get());
    }
    // Frees the old shape.
    r.shape = std::move(shape);
    r.dims = dims;
    // The queries test geometry, not the Bullet shape, so it gets the new size at the last known
    // pose. A caller that also moves the collider sets the pose afterwards.
    r.geometry = r.dims;
    r.geometry.center = physics_detail::ToKs(r.world.getOrigin());
    r.geometry.rotation = physics_detail::ToKs(r.world.getRotation());
    if (r.inWorld) world.updateSingleAabb(r.object.get());
    return true;
}

void PhysicsWorld::Impl::DropCompound(BodyRecord& b) {
    if (b.inWorld) {
        world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
    }
    // The compound object stays until BuildBody replaces it, but empty, so it holds no pointer to
    // a shape that may be freed meanwhile. Removing from the end spares moving other children.
    if (b.compound)
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    if (b.rigid) b.rigid->setCollisionShape(&placeholderShape);  // never left pointing at a collider's shape
    b.soleSolid = nullptr;
    for (int slot : b.solids)
        if (ColliderRecord* c = colliders.Get(slot)) c->childIndex = -1;
    b.dirty = true;
    structureDirty = true;
}

// Every refusal comes before the first change, so on false BuildBody can go on with a full build
// from an untouched body.
bool PhysicsWorld::Impl::SwitchModeInPlace(BodyRecord& b) {
    // A body built on one solid at its centre (a ragdoll bone) whose shape and centre of mass stand as
    // built: only its mode or mass changed. Bullet is told what removing and adding it again would tell it,
    // without giving back and asking again for its broadphase proxy: a death allocates nothing.
    if (!b.inWorld || !b.direct || b.solids.size() != 1 || !b.triggers.empty()) return false;
    const Transform& t = *b.transform;
    const WorldPose pose = ReadWorldPose(t);
    if (!physics_detail::SameVector(pose.scale, b.scale)) return false;
    ColliderRecord& c = *colliders.Get(b.solids[0]);
    const WorldPose in = ReadPoseIn(*c.transform, t);
    if (!SameDims(c.collider->ScaledGeometry(Vector3::Scale(pose.scale, in.scale)), c.dims) ||
        !physics_detail::SameRotation(in.rotation, Quaternion::Identity()) ||
        !physics_detail::SameVector(Vector3::Scale(pose.scale, in.TransformPoint(c.collider->center)),
                                    b.centerOfMass))
        return false;

    Rigidbody& body = *b.body;
    const bool kinematic = body.isKinematic;
    const float mass = UsableMass(b);
    // Borrows BuildBody's scratch list, which BuildBody clears before it uses it.
    buildScratch.assign(1, &c);
    const btVector3 inertia =
        kinematic ? btVector3(0.0f, 0.0f, 0.0f) : CompoundInertia(buildScratch, mass, ShapeVolume(c.dims));
    btRigidBody& rigid = *b.rigid;
    // Must precede the list update below: isStaticObject reads the flag that setMassProps sets
    // from the mass.
    ApplyMassAndMode(b, kinematic, mass, inertia);
    // Mass 0 makes Bullet's body static: out of the simulated list, as removing and adding would do.
    btAlignedObjectArray<btRigidBody*>& simulated = world.getNonStaticRigidBodies();
    // findLinearSearch gives size() for "not found": in a list of 5, indices 0 to 4 are hits and 5
    // means absent.
    const int index = simulated.findLinearSearch(&rigid);
    if (rigid.isStaticObject() && index < simulated.size()) simulated.remove(&rigid);
    if (!rigid.isStaticObject() && index == simulated.size()) simulated.push_back(&rigid);
    btBroadphaseProxy& proxy = *rigid.getBroadphaseHandle();
    // The same group and mask that addRigidBody would choose for this mode.
    proxy.m_collisionFilterGroup =
        kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
    proxy.m_collisionFilterMask = kinematic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                                            : btBroadphaseProxy::AllFilter;
    // Pairs are found again under the new rules (the pair filter asks about every one).
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(&proxy, &dispatcher);
    const btTransform bodyPose = PlaceBody(b, pose, b.centerOfMass, false);
    world.updateSingleAabb(&rigid);
    SetColliderWorld(c, bodyPose * ToBt(c.localRotation, c.localPosition));
    // The centre of mass stands, so the generation is not raised and the constraints are kept;
    // CheckJoint only switches them on or off for the new mode.
    QueueJointsOf(b);
    return true;
}

// Kinematic bodies pass unchanged, since their mass goes to Bullet as 0 anyway. For the others,
// zero, negative and NaN all fail the comparison and give kMinMass, with one warning per record.
float PhysicsWorld::Impl::UsableMass(BodyRecord& b) {
    const Rigidbody& body = *b.body;
    if (body.isKinematic || body.mass >= kMinMass) return body.mass;
    if (!b.warnedMass)
        Log::Warning("Rigidbody on '" + body.Name() + "': mass must be positive, using " +
                     std::to_string(kMinMass));
    b.warnedMass = true;
    return kMinMass;
}

void PhysicsWorld::Impl::ApplyMassAndMode(BodyRecord& b, bool kinematic, float mass,
                                          const btVector3& inertia) {
    const Rigidbody& body = *b.body;
    btRigidBody& rigid = *b.rigid;
    // Only the kinematic bit is changed here; setMassProps sets or clears the static bit itself.
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.setMassProps(kinematic ? 0.0f : mass, inertia);
    const bool gravity = body.useGravity && !kinematic;
    // Without this flag, addRigidBody would give the body the world's gravity.
    int bodyFlags = rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!gravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    rigid.setFlags(bodyFlags);
    // setMassProps changes only the local inertia; this carries it over to the world-space tensor
    // the solver uses.
    rigid.updateInertiaTensor();
    rigid.setDamping(body.drag, body.angularDrag);
    physics_detail::ApplySleepThreshold(rigid, body.sleepThreshold);
}

btTransform PhysicsWorld::Impl::PlaceBody(BodyRecord& b, const WorldPose& pose, const Vector3& com,
                                          bool addToWorld) {
    const Rigidbody& body = *b.body;
    btRigidBody& rigid = *b.rigid;
    const bool kinematic = body.isKinematic;
    // Bullet's body origin is the centre of mass, not the transform's origin. Position (0, 1, 0)
    // turned 90 degrees about z with com (0, 0.5, 0) gives (-0.5, 1, 0).
    const btTransform bodyPose = ToBt(pose.rotation, pose.position + pose.rotation * com);
    rigid.setWorldTransform(bodyPose);
    // Bullet derives a kinematic body's velocity from the difference between these two poses, so a
    // leftover old pose would count as a sudden movement.
    rigid.setInterpolationWorldTransform(bodyPose);
    // zeroVelocity is a request for one placement. Otherwise a simulated body keeps its velocity
    // through a rebuild, as its rigid body is reused.
    if (b.zeroVelocity || kinematic) {
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.clearForces();
    }
    b.zeroVelocity = false;
    if (addToWorld) world.addRigidBody(&rigid);
    const bool gravity = body.useGravity && !kinematic;
    // Bullet stores gravity as a force, from the mass at this moment, so this must follow
    // ApplyMassAndMode: mass 2 under -9.81 stores -19.62. It also follows addRigidBody, which may
    // set gravity itself.
    rigid.setGravity(gravity ? world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    if (kinematic) {
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced because setActivationState does not leave DISABLE_DEACTIVATION: a body that was
        // kinematic would otherwise never sleep again.
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
    placedInSync = true;  // its follower status was not counted in this sync
    b.dirty = false;
    b.teleported = false;  // placed at its transform's pose; its triggers start afresh
    b.compoundMoved = false;
    b.kinematic = kinematic;
    // The authored mass, not the one given to Bullet: 0 is recorded as 0 even when UsableMass
    // returned 0.0001.
    b.mass = body.mass;
    b.gravity = body.useGravity;
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
    b.sleepThreshold = body.sleepThreshold;
    // The transform's own pose; bulletPose below is that of the centre of mass.
    b.lastPosition = pose.position;
    b.lastRotation = pose.rotation;
    b.scale = pose.scale;
    b.bulletPose = bodyPose;
    b.poseStamp = ++poseClock;
    return bodyPose;
}

void PhysicsWorld::Impl::BuildBody(BodyRecord& b) {
    if (SwitchModeInPlace(b)) return;
    Rigidbody& body = *b.body;
    const Transform& t = *b.transform;
    const WorldPose pose = ReadWorldPose(t);
    // Out before UpdateShape runs, which may free the very shape a direct body points at. Bullet
    // must not use the body again until it has its new shape.
    if (b.inWorld) {
        world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
    }

    // Poses of the attached colliders in the body's frame, and the volume-weighted centre of the solids.
    Vector3 com;
    float totalVolume = 0.0f;
    auto placeAttached = [&](ColliderRecord& c) {
        const WorldPose in = ReadPoseIn(*c.transform, t);
        UpdateShape(c, c.collider->ScaledGeometry(Vector3::Scale(pose.scale, in.scale)));
        // Bullet poses carry no scale, so it is multiplied into the offset: a centre at x = 1
        // under a body scaled by 2 lies at 2.
        c.localPosition = Vector3::Scale(pose.scale, in.TransformPoint(c.collider->center));
        c.localRotation = in.rotation;
    };
    std::vector<const ColliderRecord*>& solidRecords = buildScratch;
    solidRecords.clear();
    for (int slot : b.solids) {
        ColliderRecord& c = *colliders.Get(slot);
        placeAttached(c);
        const float volume = ShapeVolume(c.dims);
        // Volumes 1 and 3 at x = 0 and x = 4 give a centre at x = 3.
        com += c.localPosition * volume;
        totalVolume += volume;
        solidRecords.push_back(&c);
    }
    // With no volume the sum is zero too, and the centre stays at the body's origin.
    if (totalVolume > 0.0f) com /= totalVolume;
    if (solidRecords.size() == 1)
        com = solidRecords[0]->localPosition;  // exactly, so its offset is exactly zero
    // A single unrotated solid lies exactly on the body's frame, so its shape can serve as the
    // body's own. A rotated one needs a compound to hold the rotation.
    const bool direct = solidRecords.size() == 1 &&
                        physics_detail::SameRotation(solidRecords[0]->localRotation, Quaternion::Identity());
    std::unique_ptr<btCompoundShape> compound;
    if (!direct && !b.solids.empty())
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    // A second pass, because the centre is known only after all solids are summed. In the example
    // above the offsets become -3 and 1.
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRecord& c = *colliders.Get(b.solids[i]);
        c.localPosition -= com;
        c.childIndex = static_cast<int>(i);
        if (compound) compound->addChildShape(ToBt(c.localRotation, c.localPosition), c.shape.get());
    }
    // Triggers follow the body's frame but add nothing to its volume, centre or mass.
    for (int slot : b.triggers) {
        ColliderRecord& c = *colliders.Get(slot);
        placeAttached(c);
        c.localPosition -= com;
    }

    const bool kinematic = body.isKinematic;
    const float mass = UsableMass(b);
    const btVector3 inertia =
        kinematic ? btVector3(0.0f, 0.0f, 0.0f) : CompoundInertia(solidRecords, mass, totalVolume);
    btCollisionShape* shape = compound ? static_cast<btCollisionShape*>(compound.get())
                              : direct ? static_cast<btCollisionShape*>(solidRecords[0]->shape.get())
                                       : static_cast<btCollisionShape*>(&placeholderShape);
    // The rigid body is made once and reused. It has no motion state; PlaceBody sets its pose
    // directly.
    if (!b.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        b.rigid = std::make_unique<btRigidBody>(info);
        b.rigid->setUserPointer(&b);
        b.rigid->setUserIndex(physics_detail::kTagBody);
    } else {
        b.rigid->setCollisionShape(shape);
    }
    b.compound = std::move(compound);  // after the body stopped pointing at the old one
    b.direct = direct;
    b.soleSolid = direct ? colliders.Get(b.solids[0]) : nullptr;

    // Before PlaceBody, because addRigidBody chooses the collision group and the simulated list
    // from the static and kinematic flags.
    ApplyMassAndMode(b, kinematic, mass, inertia);
    const btTransform bodyPose = PlaceBody(b, pose, com, true);
    b.inWorld = true;
    QueueJointsOf(b);  // its mode may have changed, or its frames
    // Joint frames are given relative to the centre of mass: a new centre means new frames.
    if (!ApproxEqual(com, b.centerOfMass, 1e-6f) || b.generation == 0) {
        // CheckJoint compares this number with the one a joint was built from and builds the joint
        // again if they differ. A first build always raises it, even with the centre at zero.
        ++b.generation;
        jointsDirty = true;
    }
    b.centerOfMass = com;

    for (int slot : b.solids) {
        ColliderRecord& c = *colliders.Get(slot);
        SetColliderWorld(c, bodyPose * ToBt(c.localRotation, c.localPosition));
    }
    for (int slot : b.triggers) {
        ColliderRecord& c = *colliders.Get(slot);
        SetColliderWorld(c, bodyPose * ToBt(c.localRotation, c.localPosition));
        AddStandalone(c);
        // For a trigger already in the world AddStandalone only sets the new pose, so its
        // broadphase box is brought up to date here.
        world.updateSingleAabb(c.object.get());
    }
}

}  // namespace ks
