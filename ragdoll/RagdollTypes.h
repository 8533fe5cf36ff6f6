#pragma once
// Registration of the ragdoll subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// BodyPart, RagdollController, RagdollCreator, AnimationPoseControl and BoneTransformData.
void RegisterRagdollTypes(TypeRegistry& registry);
}  // namespace ks
