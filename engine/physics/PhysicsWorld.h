#pragma once
// PhysicsWorld: one scene's physics, a scene service over a Bullet world (Bullet stays behind the pimpl).
// Design notes:
// - Colliders, rigid bodies and joints register themselves while enabled; the Bullet objects are built
//   lazily, at the next step or query, so a template's whole hierarchy is built in one go.
// - A step: kinematic bodies follow their transforms (moved dynamic ones are teleported), one fixed
//   simulation step, dynamic bodies write their world pose back (parents before children), then trigger
//   enter and leave callbacks in a stable order (leaves, then enters by registration). A trigger pair needs a
//   rigid body on either side; parts of one body never trigger each other.
// - Fast triggers: a trigger that moves with a rigid body also reports what it passed through since the
//   last step (its shape swept from its pose then to its pose now): one enter and one leave per collider
//   passed, the leave right after its enter. A jump sweeps nothing: a trigger first placed (added, enabled,
//   activated, its body rebuilt), a dynamic body moved by hand, or Rigidbody::Teleport (WorldSweeps.cpp).
// - Disabling, deactivating or destroying a collider reports its leaves at once, from its OnDisable, to the
//   objects still active, so lists of overlapping objects stay true. Callbacks go to every component of
//   each collider's own object.
// - Queries are exact on boxes, spheres and capsules. They see the poses as of the last step or the first
//   query of the frame, whichever is later (like a physics engine that syncs transforms once per frame);
//   SyncTransforms makes them see transforms moved since. Triggers are hit unless their layer is masked out;
//   a ray that starts inside a collider does not hit that collider.
// - Cost: a sync reads again only the transforms that changed since the last one (Transform's change
//   stamps), so when nothing moved the first query of a frame costs what a later one does. A collider,
//   body or joint that nothing moved or edited since the last sync costs a few compares (hand edits still
//   reach the next step), and a body the step left asleep is not looked at for its write-back. Adding and
//   removing bodies, colliders, joints and ignored pairs touches only their own records; a ragdoll bone
//   switches between kinematic and dynamic inside Bullet's world, without allocating.
// - Determinism: a fixed step, one thread, and the same order of registrations give the same results.
// - Known limits: a collider re-parented below a different body is noticed only when its own parent changes;
//   a sweep follows only the trigger's own motion (what it meets is taken where it is at the step), and a
//   fast solid through a still trigger is seen only where it stands at each step. A component field edited
//   by hand (a size, a centre, the kinematic flag without SetKinematic) reaches queries at the next step, or
//   at the first query of a frame in which some transform moved, or at SyncTransforms. A joint between two
//   kinematic bodies stays out of the solver, and an edit of its settings or connected body is taken when
//   one of its bodies is rebuilt, switched, added or removed, or when IsConnected asks.

#include <limits>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace ks {

class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of dt seconds: follow, simulate, write back, trigger callbacks.
    void Step(float dt);

    // Nearest collider along the ray within maxDistance on the masked layers; fills hit and returns true.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 int layerMask = Layers::kDefaultRaycastLayers);
    // Replaces results with every collider that reaches into the sphere, in registration order; returns the
    // count.
    int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                      int layerMask = Layers::kEverything);
    // Stops (or restores) contacts and trigger reports between two colliders; kept while both exist.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
    // Makes queries see every transform as it is now.
    void SyncTransforms();

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    // Trigger callbacks on or off (off while the scene unloads, so no game code runs on a dying scene).
    void SetCallbacksEnabled(bool enabled);

    // Registered counts, for tests and tools.
    int ColliderCount() const;
    int BodyCount() const;
    // Joints holding bodies together in the simulation now.
    int ConnectedJointCount() const;

    Scene& scene() const { return scene_; }

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterJoint;

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ks
