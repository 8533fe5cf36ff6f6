/*
 * Tells the type registry the name of each ragdoll type and ties its field names to the members
 * that hold the values.
 */
#include "ragdoll/RagdollTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "ragdoll/AnimationPoseControl.h"
#include "ragdoll/BodyPart.h"
#include "ragdoll/RagdollController.h"
#include "ragdoll/RagdollCreator.h"

namespace ks {

// What a body part finds at creation (its body, its enemy, its rest pose) is not stored: every instance
// records it again.
void RegisterRagdollTypes(TypeRegistry& registry) {
    registry.Component<BodyPart>("BodyPart").Field("bodyPartType", &BodyPart::bodyPartType);
    // The ragdollActive_ flag is not registered, so a new controller starts with it false, from
    // its initializer.
    registry.Component<RagdollController>("RagdollController")
        .Field("animator", &RagdollController::animator)
        .Field("rigidbodies", &RagdollController::rigidbodies)
        .Field("colliders", &RagdollController::colliders)
        .Field("ragdollControllers", &RagdollController::ragdollControllers);
    // The part and joint tables are compiled in and are not fields here. A changed mass or limit
    // therefore reaches an already built model only when its ragdoll is built again.
    registry.Component<RagdollCreator>("RagdollCreator")
        .Field("extraSizeFactor", &RagdollCreator::extraSizeFactor)
        .Field("addingPrefabs", &RagdollCreator::addingPrefabs)
        .Field("mixamoBones", &RagdollCreator::mixamoBones);
    registry.Record<BoneTransformData>("BoneTransformData")
        .Field("localPosition", &BoneTransformData::localPosition)
        .Field("localRotation", &BoneTransformData::localRotation)
        .Field("localScale", &BoneTransformData::localScale);
    registry.Component<AnimationPoseControl>("AnimationPoseControl")
        .Field("bones", &AnimationPoseControl::bones)
        .Field("boneTransforms", &AnimationPoseControl::boneTransforms);
}

}  // namespace ks
