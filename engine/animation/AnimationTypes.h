#pragma once
// Registration of the animation types with the type registry (called once per program by
// RegisterEngineTypes; repeating it is harmless).

namespace ks {

class TypeRegistry;

// Registers Animator and its AnimatorController data asset with the records the asset is made of
// (AnimatorLayer, AnimatorState, BoneTrack, RotationKey, AnimationEvent).
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace ks
