#pragma once
// AnimationPoseControl: the authoring tool that records the local pose of every bone of a model and puts
// it back, so that a pose edited by hand (or by a tool) can be restored.
// Design notes:
// - GetBones lists every transform below this one (inactive ones too, itself not), in hierarchy order;
//   GetBonesTransformData records each one's local position, rotation and scale, in the same order;
//   SetSavedBoneData writes them back. Restoring right after recording changes nothing.
// - A bone that is gone, or a list longer than the other, is skipped rather than misapplied: the i-th
//   record always goes to the i-th bone.

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ks {

// One bone's local pose.
struct BoneTransformData {
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
};

class AnimationPoseControl : public Component {
public:
    std::vector<Ref<Transform>> bones;
    std::vector<BoneTransformData> boneTransforms;

    void GetBones();
    void GetBonesTransformData();
    // Returns the number of bones set.
    int SetSavedBoneData();
};

}  // namespace ks
