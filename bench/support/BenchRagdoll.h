#pragma once
// The ragdolls of the physics benchmarks: the game's humanoid layout (11 bodies, 10 character joints, one
// collider per bone), built in a scene as the ragdoll builder builds them: kinematic bones, every pair of
// the ragdoll's colliders ignored.

#include <cstddef>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ks::bench {

struct Ragdoll {
    GameObject* root = nullptr;
    std::vector<Rigidbody*> bodies;
    std::vector<Transform*> bones;
    std::vector<Vector3> restPositions;
    std::vector<Quaternion> restRotations;
};

struct BoneSpec {
    const char* name;
    int parent;  // index into the bone list, -1 for the hips
    Vector3 position;
    Vector3 euler;
    float mass;
    int shape;             // 0 box, 1 capsule, 2 sphere
    Vector3 center, size;  // size: box size, or (radius, height, 0)
    float lowTwist, highTwist, swing1;
};

inline constexpr size_t kBoneCount = 11;
// The ragdoll layout of the game's humanoids (masses sum to 30 kg).
extern const BoneSpec kBones[kBoneCount];

// A ragdoll standing at `at`, every bone kinematic.
Ragdoll MakeRagdoll(Scene& scene, PhysicsWorld& world, const Vector3& at);
// Back to the standing pose, then limp with a shot's push: an enemy killed (again).
void Kill(Ragdoll& r);
// Kinematic again, in the standing pose: an enemy back on its feet.
void Revive(Ragdoll& r);

}  // namespace ks::bench
