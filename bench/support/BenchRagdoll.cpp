/*
 * Builds a humanoid ragdoll from a table of bones and switches it between a held pose and a limp
 * one. MakeRagdoll walks the table once, giving each bone an object, a collider, a body and a
 * joint to its parent, and records them in vectors that share the table's index. Kill and Revive
 * rely on that index to put back the local rest pose stored at build time. The vectors hold plain
 * pointers to scene objects, so a Ragdoll must not be used after its objects are gone.
 */
#include "bench/support/BenchRagdoll.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SphereCollider.h"

namespace ks::bench {

// A parent must come before its children, since MakeRagdoll looks it up among the bones already
// made. Positions are in the parent's space: the thighs are turned 180 degrees about x, so the
// shin's y of 0.428 points down and puts the knee at the end of the 0.428 thigh capsule. Kill
// refers to Spine1 by its index, 5, so reordering the rows changes which bone is pushed.
extern const BoneSpec kBones[kBoneCount] = {
    {"Hips",
     -1,
     {0, 1.0f, 0},
     {0, 0, 0},
     4.6875f,
     0,
     {-0.013f, 0.089f, 0.011f},
     {0.43f, 0.30f, 0.26f},
     0,
     0,
     0},
    {"LeftUpLeg",
     0,
     {-0.10f, -0.06f, 0.01f},
     {180, 0, 0},
     2.8125f,
     1,
     {0, 0.214f, 0},
     {0.128f, 0.428f, 0},
     -20,
     70,
     30},
    {"LeftLeg", 1, {0, 0.428f, 0}, {0, 0, 0}, 2.8125f, 1, {0, 0.246f, 0}, {0.123f, 0.493f, 0}, -80, 0, 0},
    {"RightUpLeg",
     0,
     {0.10f, -0.06f, 0.01f},
     {180, 0, 0},
     2.8125f,
     1,
     {0, 0.214f, 0},
     {0.128f, 0.428f, 0},
     -20,
     70,
     30},
    {"RightLeg", 3, {0, 0.428f, 0}, {0, 0, 0}, 2.8125f, 1, {0, 0.246f, 0}, {0.123f, 0.493f, 0}, -80, 0, 0},
    {"Spine1",
     0,
     {0, 0.232f, -0.02f},
     {0, 0, 0},
     4.6875f,
     0,
     {0, 0.171f, 0.02f},
     {0.46f, 0.34f, 0.26f},
     -20,
     20,
     10},
    {"LeftArm",
     5,
     {-0.244f, 0.252f, 0},
     {0, 0, 90},
     1.875f,
     1,
     {0, 0.142f, 0},
     {0.1f, 0.33f, 0},
     -70,
     10,
     50},
    {"LeftForeArm", 6, {0, 0.255f, 0}, {0, 0, 0}, 1.875f, 1, {0, 0.262f, 0}, {0.075f, 0.569f, 0}, -90, 0, 0},
    {"Head", 5, {0, 0.367f, 0.008f}, {0, 0, 0}, 1.875f, 2, {0, 0.116f, 0}, {0.116f, 0, 0}, -40, 25, 25},
    {"RightArm",
     5,
     {0.244f, 0.252f, 0},
     {0, 0, -90},
     1.875f,
     1,
     {0, 0.142f, 0},
     {0.1f, 0.33f, 0},
     -70,
     10,
     50},
    {"RightForeArm", 9, {0, 0.255f, 0}, {0, 0, 0}, 1.875f, 1, {0, 0.262f, 0}, {0.075f, 0.569f, 0}, -90, 0, 0},
};

Ragdoll MakeRagdoll(Scene& scene, PhysicsWorld& world, const Vector3& at) {
    Ragdoll r;
    r.root = &scene.CreateGameObject("Enemy");
    r.root->transform().SetPosition(at);
    std::vector<Collider*> colliders;
    for (const BoneSpec& def : kBones) {
        // The hips hang from the root, which has no body or collider and marks where the ragdoll
        // stands.
        Transform* parent = def.parent < 0 ? &r.root->transform() : r.bones[static_cast<size_t>(def.parent)];
        GameObject& bone = scene.CreateGameObject(def.name, parent);
        bone.transform().SetLocalPosition(def.position);
        bone.transform().SetLocalEulerAngles(def.euler);
        Collider* collider = nullptr;
        if (def.shape == 0) {
            BoxCollider& box = bone.AddComponent<BoxCollider>();
            box.size = def.size;
            collider = &box;
        } else if (def.shape == 1) {
            CapsuleCollider& capsule = bone.AddComponent<CapsuleCollider>();
            capsule.radius = def.size.x;
            capsule.height = def.size.y;
            collider = &capsule;
        } else {
            SphereCollider& sphere = bone.AddComponent<SphereCollider>();
            sphere.radius = def.size.x;
            collider = &sphere;
        }
        collider->center = def.center;
        colliders.push_back(collider);
        Rigidbody& body = bone.AddComponent<Rigidbody>();
        body.mass = def.mass;
        body.isKinematic = true;
        if (def.parent >= 0) {
            CharacterJoint& joint = bone.AddComponent<CharacterJoint>();
            joint.connectedBody = r.bodies[static_cast<size_t>(def.parent)];
            // The bone's position in its parent is also the bone's own origin, so the joint turns
            // about that point.
            joint.connectedAnchor = def.position;
            joint.lowTwistLimit.limit = def.lowTwist;
            joint.highTwistLimit.limit = def.highTwist;
            joint.swing1Limit.limit = def.swing1;
            // With swing1 also 0, as for the shins and forearms, only twist is left and the joint
            // bends like a hinge.
            joint.swing2Limit.limit = 0;
        }
        r.bodies.push_back(&body);
        r.bones.push_back(&bone.transform());
        r.restPositions.push_back(def.position);
        // Read back as a quaternion, so that restoring the pose needs no Euler conversion.
        r.restRotations.push_back(bone.transform().LocalRotation());
    }
    // Neighbouring shapes overlap in the rest pose and would push each other apart once limp: the
    // hips box reaches up to 0.239 while Spine1's starts at 0.233. The loops cover each pair in
    // both orders, 110 calls for 11 colliders.
    for (Collider* a : colliders)
        for (Collider* b : colliders)
            if (a != b) world.IgnoreCollision(*a, *b);
    return r;
}

void Kill(Ragdoll& r) {
    // Held first, so that a ragdoll already limp can be posed without the simulation moving its
    // bodies.
    for (Rigidbody* b : r.bodies) b->SetKinematic(true);
    for (size_t i = 0; i < r.bones.size(); ++i) {
        // Local poses are restored and the root is left alone, so the bones return to where the
        // root stands, however far they fell.
        r.bones[i]->SetLocalPosition(r.restPositions[i]);
        r.bones[i]->SetLocalRotation(r.restRotations[i]);
    }
    // Released only after the whole pose is set, and before the push, because a kinematic body
    // does not respond to forces.
    for (Rigidbody* b : r.bodies) b->SetKinematic(false);
    // An impulse of 30 on Spine1's mass of 4.6875 is a speed change of 6.4 along z, before the
    // joints share it out.
    r.bodies[5]->AddForce({0, 0, 30}, ForceMode::Impulse);
}

// The same steps as the first half of Kill, but the bodies stay kinematic, so a later Kill starts
// from the same pose.
void Revive(Ragdoll& r) {
    for (Rigidbody* b : r.bodies) b->SetKinematic(true);
    for (size_t i = 0; i < r.bones.size(); ++i) {
        r.bones[i]->SetLocalPosition(r.restPositions[i]);
        r.bones[i]->SetLocalRotation(r.restRotations[i]);
    }
}

}  // namespace ks::bench
