#pragma once
// Internal to engine/physics: the Bullet world behind PhysicsWorld and the records that tie components to it.
// Design notes:
// - Every static or trigger collider is its own Bullet collision object; every rigid body is one Bullet body
//   whose compound shape holds its solid colliders. Triggers never make Bullet contacts: a pair filter keeps
//   them (and static-static, kinematic-static, kinematic-kinematic pairs) out of the narrow phase, and the
//   trigger pass tests trigger overlaps itself after the step, and sweeps the triggers that move with a body
//   from their pose at the previous step.
// - Records live in stable slots; components hold their slot. Raw component pointers in records are valid
//   while registered, since components unregister in OnDisable, before they can die.
// - Ignored collider pairs are filtered per child shape (Bullet's compound child-pair hooks), keyed by the
//   colliders' instance ids so the setting survives disabling and enabling.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/JointLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/detail/PointerMap.h"
#include "engine/physics/detail/RoundedBoxAlgorithm.h"
#include "engine/physics/detail/SlotList.h"
#include "engine/physics/detail/StepWorld.h"
#include "engine/physics/detail/WorldPose.h"

namespace ks {

class Collider;
class Rigidbody;
class CharacterJoint;
class GameObject;

namespace physics_detail {

// What a Bullet collision object stands for (its user index); its user pointer is the record.
enum ObjectTag : int { kTagNone = 0, kTagCollider = 1, kTagBody = 2 };

struct ColliderRecord {
    PhysicsWorld::Impl* owner = nullptr;
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, cached: syncs read it for every collider
    int slot = -1;
    uint32_t serial = 0;     // registration order: the stable order of overlaps and callbacks
    bool placed = false;     // standalone in the world, or listed by its body
    bool isTrigger = false;  // as placed
    int body = -1;           // slot of the body it moves with, or -1 when static
    int childIndex = -1;     // index in the body's compound (solid colliders of a body)
    const Transform* parentWhenPlaced = nullptr;
    // What the collider's last full sync saw, beside the fields it reads first, so that a quick test finds
    // an unedited collider unchanged without the later parts of its record: its authored centre and shape
    // numbers, and for a collider on its body's own object the body's pose stamp then (0: none yet).
    // Standalone colliders: the centre their placement was made from.
    Vector3 syncedCenter;
    ShapeNumbers syncedShape;
    uint64_t syncedPose = 0;
    ShapeGeometry dims;  // the scaled dimensions the shape was built with
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders
    bool inWorld = false;
    // Body colliders: pose in the body's Bullet frame. Static colliders: pose in the world.
    Vector3 localPosition;
    Quaternion localRotation;
    // Standalone colliders: the world scale their placement was made from.
    Vector3 worldScale = Vector3::One();
    // Current world placement, for queries and trigger tests.
    ShapeGeometry geometry;
    btTransform world = btTransform::getIdentity();
    // Triggers that move with a body: the placement at the end of the last step, where the next step's
    // sweep starts. Unset until the trigger has been through one step in place, and again after a jump.
    btTransform sweepFrom = btTransform::getIdentity();
    bool canSweep = false;

    // Fresh for a new collider, keeping its shape (used again when the dimensions match) and its
    // standalone object.
    void Recycle();
};

struct BodyRecord {
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;  // the body's, cached
    // A direct body's one solid while it is built (see `direct`): a sync reaches it without the list.
    ColliderRecord* soleSolid = nullptr;
    int slot = -1;
    uint32_t serial = 0;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> solids;    // collider slots, in compound order
    std::vector<int> triggers;  // trigger collider slots that move with the body
    Vector3 centerOfMass;       // in the body's frame (scaled, unrotated)
    bool inWorld = false;
    bool dirty = true;         // compound and mass need rebuilding
    bool zeroVelocity = true;  // set the velocities to zero at the next build
    // As applied to Bullet.
    bool kinematic = false;
    bool gravity = true;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float sleepThreshold = 0.0f;
    uint32_t generation = 0;  // bumped when the centre of mass or the compound changes: joints rebuild
    // The transform's pose as last synced or written back.
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 scale = Vector3::One();
    btTransform bulletPose = btTransform::getIdentity();  // Bullet's pose when last synced or written back
    // A stamp of the world's poseClock taken whenever the facade sets the Bullet body's pose or shape (a
    // build, a follow, a write-back): while it stands, an unedited collider on the body is where it was.
    uint64_t poseStamp = 0;
    bool compoundMoved = false;  // a child moved within the compound during this sync
    // One solid at the centre of mass, unrotated: the body uses that shape itself, which spares Bullet the
    // compound's per-child work (the common case: a ragdoll bone, a bullet, a dropped gun).
    bool direct = false;
    // The nearest body above (for write-back order), found again when the parent or the set of bodies
    // changes (the world's bodySetVersion moves on).
    int parentBody = -1;
    uint32_t parentBodySerial = 0;
    const Transform* parentWhenLinked = nullptr;
    uint64_t linkedVersion = 0;
    std::vector<int> joints;  // slots of the joints built on this body (as either side)
    uint64_t writtenAtStep = 0;
    uint64_t decidedAtStep = 0;  // the step for which writtenAtStep was last decided
    uint64_t writtenClock = 0;   // Transform::ChangeClock() right after the last write-back of its pose
    bool warnedMass = false;
    bool teleported = false;  // Rigidbody::Teleport since the last sync: a jump, not a move
    uint64_t readPass = 0;    // the sync whose pose lastPosition, lastRotation and scale hold

    // Fresh for a new body, keeping its Bullet body (a build sets every property it uses) and the room of
    // its lists.
    void Recycle();
};

// A joint's authored values (but its connected body), compared at each sync to notice edits.
struct JointSettings {
    Vector3 anchor, axis, connectedAnchor, swingAxis;
    std::array<float, 16> limits{};
    bool enableCollision = false;
    bool operator==(const JointSettings&) const = default;
};

// A joint's authored values as raw bytes, anchor to enableCollision: floats and a last bool, no padding
// between them. Bytes as applied mean settings as applied, found without gathering them one by one.
constexpr size_t kJointSettingsBytes =
    4 * sizeof(Vector3) + 2 * sizeof(SoftJointLimitSpring) + 4 * sizeof(SoftJointLimit) + sizeof(bool);
using JointBytes = std::array<unsigned char, kJointSettingsBytes>;

struct JointRecord {
    CharacterJoint* joint = nullptr;
    int slot = -1;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // The last constraint, out of Bullet's world, kept so that the next build reuses its memory.
    std::unique_ptr<btGeneric6DofSpring2Constraint> retired;
    int bodyA = -1;
    int bodyB = -1;
    uint32_t serialA = 0, serialB = 0, generationA = 0, generationB = 0;
    JointSettings applied;
    JointBytes appliedBytes{};             // the same, as the joint's bytes
    const Rigidbody* connected = nullptr;  // the connected body when last built or tried
    Ref<Rigidbody> connectedHandle;        // and the handle it was found through
    bool tried = false;
    bool warned = false;
    bool queued = false;   // in the world's jointQueue
    bool enabled = false;  // its constraint is in Bullet's world
    bool waiting = false;  // it has no constraint

    // Fresh for a new joint, keeping its retired constraint.
    void Recycle() {
        std::unique_ptr<btGeneric6DofSpring2Constraint> kept = std::move(retired);
        *this = JointRecord{};
        retired = std::move(kept);
    }
};

// A record's slot with the serial of the record it was queued for (a slot freed and reused meanwhile holds
// another record): colliders waiting to be placed, bodies waiting for their bounds.
struct PendingCollider {
    int slot = -1;
    uint32_t serial = 0;
};

struct TriggerPair {
    uint64_t key = 0;  // lower serial in the high half
    int first = -1;    // collider slots; first is the trigger (the earlier one of two triggers)
    int second = -1;
    uint32_t firstSerial = 0, secondSerial = 0;
    bool entered = false;  // its enter callback has been delivered
    bool passing = false;  // swept through within the step, apart now: its leave follows its enter
};

struct TriggerEvent {
    Ref<Collider> first;
    Ref<Collider> second;
    uint64_t key = 0;
};

struct PairFilter final : btOverlapFilterCallback {
    PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

// Bullet's hook for the child shapes of compounds: false for a pair of ignored colliders.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);

// How long a body stays under its sleep threshold before it rests: 20 steps at 50 Hz. Bullet's own two
// seconds kept every landed ragdoll simulated, trembling under the threshold, for 2 s after it lay still.
constexpr float kRestSeconds = 0.4f;

// A body's rest thresholds from its energy per kilogram. A speed v carries v^2 / 2 of it; a turn at w
// carries at most w^2 I / 2m, I the body's largest moment of inertia. Taking I as 1 m^2, as a bare speed
// would, kept a dropped gun or a ragdoll's forearm (I/m nearer 0.03 m^2) awake while it turned thirty
// times slower than its threshold allows, and its ragdoll with it.
inline void ApplySleepThreshold(btRigidBody& rigid, float energyPerKilogram) {
    const float twice = 2.0f * std::max(energyPerKilogram, 0.0f);
    const btVector3& inverse = rigid.getInvInertiaDiagLocal();
    const float leastInverse = std::min({inverse.x(), inverse.y(), inverse.z()});
    // A kinematic body (no mass) or a shape that cannot turn keeps the bare mapping; neither rests by it.
    const float inertiaPerMass =
        leastInverse > 0.0f && rigid.getInvMass() > 0.0f ? rigid.getInvMass() / leastInverse : 1.0f;
    rigid.setSleepingThresholds(std::sqrt(twice), std::sqrt(twice / inertiaPerMass));
}

// Pool sizes for our scale. Bullet's defaults (4,096 contact manifolds and as many collision algorithms,
// about 4 MB) suit worlds far bigger than a street fight; a level has a few hundred touching pairs, a big
// fight with its ragdolls on the ground under a thousand. Past a pool's size Bullet falls back to the heap.
inline btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using ColliderRecord = physics_detail::ColliderRecord;
    using BodyRecord = physics_detail::BodyRecord;
    using JointRecord = physics_detail::JointRecord;

    Impl(PhysicsWorld& owner, Scene& scene);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    PhysicsWorld& owner;
    Scene& scene;
    // Exact capsule-box and sphere-box contacts for the step; declared first, since the dispatcher uses them.
    physics_detail::RoundedBoxAlgorithm::CreateFunc roundedBox{false};
    physics_detail::RoundedBoxAlgorithm::CreateFunc roundedBoxSwapped{true};
    btDefaultCollisionConfiguration configuration{physics_detail::CollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_detail::StepWorld world{&dispatcher, &broadphase, &solver, &configuration};
    physics_detail::PairFilter filter;
    // The shape of a body with no solid collider; the pair filter keeps it out of every contact.
    btSphereShape placeholderShape{0.05f};

    physics_detail::SlotList<ColliderRecord> colliders;
    physics_detail::SlotList<BodyRecord> bodies;
    physics_detail::SlotList<JointRecord> joints;
    physics_detail::PointerMap<GameObject> bodyByObject;
    std::vector<physics_detail::PendingCollider> pending;  // colliders waiting to be placed
    std::vector<physics_detail::PendingCollider> placing;
    bool structureDirty = false;
    bool jointsDirty = false;
    uint32_t nextSerial = 1;
    float lastStep = 0.02f;
    std::unordered_set<uint64_t> ignored;  // pairs of collider instance ids
    // Each collider's partners in ignored pairs, so that forgetting a collider touches only its own pairs.
    std::unordered_map<uint32_t, std::vector<uint32_t>> ignoredPartners;
    uint64_t syncedClock = 0;     // Transform::ChangeClock() when the last sync began
    uint64_t quietClock = 0;      // the clock at which every record was last known in step with its transform
    int followers = 0;            // kinematic bodies below a dynamic one, as of the last sync
    bool placedInSync = false;    // a body was built or switched during the last sync
    uint64_t syncPass = 0;        // counts syncs
    uint64_t poseClock = 0;       // the last stamp given to a body's pose (BodyRecord::poseStamp)
    uint64_t bodySetVersion = 1;  // moves on when a body with children comes or goes: nearest bodies above
    // Placed colliders by kind, in slot order: those that stand alone (no body: they sync on their own) and
    // the triggers (the trigger pass and the sweeps walk only these).
    std::vector<int> standaloneSlots, triggerSlots, syncScratch;
    // The leaves a removal reports, one kept list per nesting depth (a leave's handler may remove more);
    // a deque, so a deeper list's arrival moves no shallower one.
    std::deque<std::vector<physics_detail::TriggerEvent>> exitLists;
    size_t removalDepth = 0;
    std::vector<int> movedCompounds;         // body slots whose compound had a child moved in this sync
    std::vector<int> attachedScratch;        // collider slots, while a body lets go of them
    std::vector<int> jointQueue, jointWork;  // joint slots
    std::vector<int> watchedJoints;  // the slots of enabled and waiting joints, sorted: checked at every sync
    int nextRemovalHint = -1;        // the body slot after the last one removed: likely the next to go

    std::vector<physics_detail::TriggerPair> pairs;  // overlapping now, sorted by key
    std::vector<physics_detail::TriggerPair> foundPairs, mergedPairs;
    std::vector<physics_detail::TriggerEvent> stepExits, stepEnters;
    std::vector<const btCollisionObject*> candidates;
    std::vector<ColliderRecord*> overlapScratch;
    std::vector<const ColliderRecord*> buildScratch;
    std::vector<std::pair<uint64_t, int>> writeOrder;  // (depth << 32 | serial, body slot)
    // Bodies written back by the last step, whose bounds in Bullet's broadphase still hold their pose from
    // before it: brought up to date by the first query or trigger pass that needs them, or, for those the
    // step left asleep, before the next step (Bullet refreshes the bounds of awake bodies itself).
    std::vector<physics_detail::PendingCollider> staleBounds;  // body slots and serials
    uint64_t stepCount = 0;
    bool callbacksEnabled = true;
    bool stepping = false;
    bool beforeStep = false;  // Refresh runs for a step: Bullet refreshes the bounds of awake bodies itself
    bool fresh = false;
    uint64_t freshFrame = 0;

    // Registration (PhysicsWorld.cpp).
    // Every collider and body attached in the scene counts here from its attachment to its destruction;
    // the world keeps a record (in use or spare) and list room for each, made at the attachment (a load, a
    // spawn, a pool's warming), so that joining later (a pooled bullet's first flight, a dropped gun)
    // allocates nothing mid-fight.
    void ExpectColliders(int delta);
    void ExpectBodies(int delta);
    size_t expectedColliders = 0, expectedBodies = 0;
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    // Appends the slots of the placed colliders on t and below it.
    void CollectPlacedBelow(const Transform& t, std::vector<int>& out) const;
    void Step(float dt);
    // The body's record, built and up to date with its authored mode and mass; nullptr if not in this world.
    BodyRecord* ReadyBody(const Rigidbody& b);

    // Structure (WorldStructure.cpp): placing colliders, building bodies.
    void ApplyStructure();
    void Place(ColliderRecord& r);
    // Takes the collider out of Bullet and its body; queued to be placed again unless it is leaving.
    void Unplace(ColliderRecord& r, bool placeAgain = true);
    int FindBodyFor(const Transform& t) const;
    void DropCompound(BodyRecord& b);
    void BuildBody(BodyRecord& b);
    // A mode or mass switch of a body whose shape stands as built, without taking it out of Bullet's world;
    // false when the body needs a full build instead.
    bool SwitchModeInPlace(BodyRecord& b);
    // The body's mass, or the smallest allowed (with a warning, once) when it is not positive.
    float UsableMass(BodyRecord& b);
    void ApplyMassAndMode(BodyRecord& b, bool kinematic, float mass, const btVector3& inertia);
    // Puts the Bullet body at the transform's pose with its activation, gravity and velocities for its
    // mode (added to Bullet's world first if asked), and records what was applied; returns the body's
    // Bullet pose.
    btTransform PlaceBody(BodyRecord& b, const physics_detail::WorldPose& pose, const Vector3& com,
                          bool addToWorld);
    // Builds the Bullet shape for these dimensions; returns true when it changed.
    bool UpdateShape(ColliderRecord& r, const ShapeGeometry& dims);
    void InsertBySerial(std::vector<int>& slots, const ColliderRecord& r) const;
    void AddStandalone(ColliderRecord& r);
    void RemoveStandalone(ColliderRecord& r);

    // Sync (WorldSync.cpp): components to Bullet before a step or query, Bullet to transforms after a step.
    void Refresh();
    void EnsureFresh();
    void MarkFresh();
    // `since`: the transforms' change clock at the previous sync; what has not changed since is skipped.
    // A body and then the colliders attached to it.
    void SyncBody(BodyRecord& b, uint64_t since);
    void SyncBodyPose(BodyRecord& b, uint64_t since);
    void SyncCollider(ColliderRecord& r, uint64_t since);
    // A collider attached to a body (in Bullet's world) brought to its transform and fields; false when it
    // left the body or the body must be rebuilt.
    bool SyncOnBody(ColliderRecord& r, BodyRecord& b, bool onBody);
    // The nearest body above b's transform (the link is found again when the parent or the set of bodies
    // changes), or nullptr.
    const BodyRecord* NearestBodyAbove(BodyRecord& b);
    void SetColliderWorld(ColliderRecord& r, const btTransform& world);
    void WriteBack();
    // Whether this step's write-back moves b's transform: the step moved its Bullet body, or the nearest
    // body above is written (its write drags b along). Decided once per step.
    bool WritesBack(BodyRecord& b);
    // Brings staleBounds up to date in Bullet's broadphase; with onlyResting, those of awake bodies are
    // left to the step.
    void RefreshBounds(bool onlyResting);

    // Joints (WorldJoints.cpp). A sync checks the joints that can change what the simulation does: those
    // in the solver (enabled), those without a constraint, and those queued by a change to one of their
    // bodies; a joint between two kinematic bodies waits, disabled, until one of those happens to it.
    void UpdateJoints();
    void CheckJoint(JointRecord& j, bool bodiesChanged);
    void QueueJoint(int slot);
    void QueueJointsOf(const BodyRecord& b);
    void SetJointEnabled(JointRecord& j, bool enabled);
    void SetJointWaiting(JointRecord& j, bool waiting);
    void WakeJointed(JointRecord& j);
    void WakeJointedTo(const BodyRecord& b);
    // Keeps watchedJoints in step with the joint's enabled and waiting flags.
    void UpdateWatched(const JointRecord& j);
    void BuildJoint(JointRecord& j);
    void DropJoint(JointRecord& j);
    void DropJointsOf(int bodySlot);

    // Queries (WorldQueries.cpp).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit);
    int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results);

    // Contacts and ignored pairs (WorldContacts.cpp).
    bool NeedPair(const btCollisionObject& a, const btCollisionObject& b) const;
    bool IsIgnored(const ColliderRecord& a, const ColliderRecord& b) const;
    void SetIgnored(Collider& a, Collider& b, bool ignore);

    // Triggers (WorldTriggers.cpp).
    void DetectTriggers();
    void DeliverStepEvents();
    void DropPairsOf(const ColliderRecord& r, std::vector<physics_detail::TriggerEvent>& exits);
    void Deliver(const physics_detail::TriggerEvent& event, bool enter);
    // The pair rules shared by overlaps and sweeps: both placed, a rigid body on either side, not parts of
    // one body, not an ignored pair.
    bool MayTrigger(const ColliderRecord& trigger, const ColliderRecord& other) const;
    void AddFoundPair(const ColliderRecord& trigger, const ColliderRecord& other, bool passing);

    // Sweeps of moving triggers (WorldSweeps.cpp).
    // The trigger's own overlaps found in this pass are foundPairs[overlapsFrom, end).
    void SweepTrigger(const ColliderRecord& trigger, size_t overlapsFrom);
    void RememberSweepStarts();
    void ForgetSweepStarts(const BodyRecord& b);
    void Teleported(Rigidbody& b);
};

}  // namespace ks
