#pragma once
// RagdollController: switches an enemy model from animation to ragdoll, on the model's root beside its
// animation player.
// Design notes:
// - A model is stored animated: the animator enabled, every ragdoll body kinematic (following the
//   animated bones) and every ragdoll collider enabled, so bullets hit its body parts. The enemy's death
//   switches it to ragdoll once: the animator stops and the bodies turn dynamic; the colliders stay, so a
//   dead body still takes (and ignores) shots.
// - At creation the ragdoll's colliders are told to ignore each other, pair by pair.
// - At the switch each joint's connected anchor is set to where its bone stands in the connected body at
//   that moment: the builder's anchors are one table for every skeleton (left and right alike), and
//   holding a limb to them would snap it across the body the instant it goes limp.
// - The lists are authored (GetRagdollProperties fills them). Entries that are gone are skipped.
// - The authoring commands run on a model template's prototype; nothing calls them during play.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace ks {

class RagdollController : public Component {
public:
    Ref<Animator> animator;
    std::vector<Ref<Rigidbody>> rigidbodies;
    std::vector<Ref<Collider>> colliders;
    // Other models to copy this ragdoll onto (CopyRagdoll).
    std::vector<Ref<RagdollController>> ragdollControllers;

    void Awake() override;

    // True: the ragdoll takes over (animator off, bodies dynamic); false: the reverse.
    void SetRagdollActive(bool active);
    // True once SetRagdollActive(true) has run and until it is switched back.
    bool RagdollActive() const { return ragdollActive_; }

    // Authoring: the animator on this object and every active body and collider on it and below it.
    void GetRagdollProperties();
    // Authoring: a BodyPart, typed by its bone's name, on the object of every body of rigidbodies.
    void AddBodyPartScript();
    // Authoring: re-types the BodyPart of every body of rigidbodies from its bone's name.
    void SetBodyPart();
    // Authoring: copies each body (with its collider and joint) onto the object of the same name below
    // every controller of ragdollControllers. Returns the number of bones copied; `missing` receives the
    // names of bones a target lacks.
    int CopyRagdoll(std::vector<std::string>* missing = nullptr);

private:
    void SetBodiesActive(bool active);
    void SetCollidersActive(bool active);
    void SettleJointAnchors();

    bool ragdollActive_ = false;
};

}  // namespace ks
