/*
 * Keeps two parallel lists, the bones below this transform and their local poses, and writes the
 * second back onto the first by index. GetBones has to run before GetBonesTransformData, which
 * records only the bones already listed.
 */
#include "ragdoll/AnimationPoseControl.h"

#include "core/SceneObjectExtension.h"
#include "engine/scene/GameObject.h"

namespace ks {

void AnimationPoseControl::GetBones() {
    bones.clear();
    for (Transform* bone :
         SceneObjectExtension::GetComponentsInChildrenWithoutSelf<Transform>(transform(), true))
        bones.emplace_back(bone);
}

void AnimationPoseControl::GetBonesTransformData() {
    boneTransforms.clear();
    for (const Ref<Transform>& bone : bones) {
        BoneTransformData data;
        // A bone that is gone still gets a default record, so the records after it keep the index
        // of their bones.
        if (const Transform* t = bone.Get()) data = {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
        boneTransforms.push_back(data);
    }
}

int AnimationPoseControl::SetSavedBoneData() {
    int set = 0;
    for (size_t i = 0; i < boneTransforms.size() && i < bones.size(); ++i) {
        Transform* t = bones[i].Get();
        if (!t) continue;
        t->SetLocalPosition(boneTransforms[i].localPosition);
        t->SetLocalRotation(boneTransforms[i].localRotation);
        t->SetLocalScale(boneTransforms[i].localScale);
        ++set;
    }
    return set;
}

}  // namespace ks
