/*
 * Switches a model between animation and physics, and copies its ragdoll onto other models.
 * GetRagdollProperties fills the lists of bodies and colliders that the other methods walk, each
 * skipping references that are gone. SetRagdollActive is the switch for the animator, the joints
 * and the bodies; colliders are switched separately. CopyRagdoll finds its destinations by bone
 * name in the models of ragdollControllers.
 */
#include "ragdoll/RagdollController.h"

#include "core/SceneObjectExtension.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "ragdoll/BodyPart.h"

namespace ks {

// Stops the model's own colliders from hitting each other. Every pair is visited in both orders,
// so 11 live colliders make 110 calls. Only colliders listed by this time are covered.
void RagdollController::Awake() {
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = 0; j < colliders.size(); ++j) {
            Collider* a = colliders[i].Get();
            Collider* b = colliders[j].Get();
            if (a && b && a != b) Physics::IgnoreCollision(*a, *b);
        }
}

void RagdollController::SetRagdollActive(bool active) {
    if (Animator* player = animator.Get()) player->SetEnabled(!active);
    // Done after the animator has stopped and before the bodies are freed: the anchors then fit
    // the pose the model is in, and the joints do not pull the bones towards an older one.
    if (active) SettleJointAnchors();
    SetBodiesActive(active);
    ragdollActive_ = active;
}

void RagdollController::SetBodiesActive(bool active) {
    for (const Ref<Rigidbody>& body : rigidbodies)
        if (Rigidbody* b = body.Get()) b->SetKinematic(!active);
}

void RagdollController::SetCollidersActive(bool active) {
    for (const Ref<Collider>& collider : colliders)
        if (Collider* c = collider.Get()) c->SetEnabled(active);
}

void RagdollController::SettleJointAnchors() {
    for (const Ref<Rigidbody>& body : rigidbodies) {
        Rigidbody* b = body.Get();
        if (!b) continue;
        b->gameObject().ForEachComponent<CharacterJoint>([](CharacterJoint& joint) {
            const Rigidbody* connected = joint.connectedBody.Get();
            if (!connected) return;
            // Both anchors must name the same point in the world. With the joint's anchor at world
            // (0, 1, 0) and an unrotated, unscaled connected body at (0, 0.8, 0), connectedAnchor
            // becomes (0, 0.2, 0).
            const Vector3 world = joint.transform().TransformPoint(joint.anchor);
            joint.connectedAnchor = connected->transform().InverseTransformPoint(world);
        });
    }
}

void RagdollController::GetRagdollProperties() {
    animator.Reset(GetComponent<Animator>());
    rigidbodies.clear();
    colliders.clear();
    // Active objects only, as the model stands: a hidden broken armour piece is no part of the ragdoll.
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>()) rigidbodies.emplace_back(body);
    for (Collider* collider : GetComponentsInChildren<Collider>()) colliders.emplace_back(collider);
}

// Adds without looking for an existing part, so it is meant for bodies that have none.
void RagdollController::AddBodyPartScript() {
    for (const Ref<Rigidbody>& body : rigidbodies)
        if (Rigidbody* b = body.Get()) b->gameObject().AddComponent<BodyPart>().SetBodyPartType();
}

void RagdollController::SetBodyPart() {
    for (const Ref<Rigidbody>& body : rigidbodies)
        if (Rigidbody* b = body.Get())
            if (BodyPart* part = b->GetComponent<BodyPart>()) part->SetBodyPartType();
}

int RagdollController::CopyRagdoll(std::vector<std::string>* missing) {
    int copied = 0;
    for (const Ref<RagdollController>& other : ragdollControllers) {
        RagdollController* target = other.Get();
        // Copying onto itself would put a second set of components on its own bones.
        if (!target || target == this) continue;
        for (const Ref<Rigidbody>& body : rigidbodies) {
            const Rigidbody* b = body.Get();
            if (!b) continue;
            Transform* bone = SceneObjectExtension::FindDeepChild(target->transform(), b->Name());
            if (!bone) {
                // A missing bone does not stop the copy; its name is handed back if the caller
                // passed a list.
                if (missing) missing->push_back(b->Name());
                continue;
            }
            GameObject& destination = bone->gameObject();
            SceneObjectExtension::CopyComponent(*b, destination);
            // One collider and one joint at most are copied per body, those that GetComponent
            // returns.
            if (const Collider* collider = b->GetComponent<Collider>())
                SceneObjectExtension::CopyComponent(*collider, destination);
            if (const CharacterJoint* joint = b->GetComponent<CharacterJoint>())
                SceneObjectExtension::CopyComponent(*joint, destination);
            // Counts bodies placed, summed over all targets, whether or not a collider or joint
            // came along.
            ++copied;
        }
    }
    return copied;
}

}  // namespace ks
