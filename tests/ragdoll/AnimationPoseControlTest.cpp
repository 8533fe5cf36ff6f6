// The pose tool: every transform below the root (inactive ones too) in hierarchy order, a restore right
// after a record changes nothing, and a restore after edits puts every bone back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Instantiate.h"
#include "ragdoll/AnimationPoseControl.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Holds local values, so a bone's pose does not change when only its parent moves, and a
// difference points at the bone that was edited.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool operator==(const Pose&) const = default;
};

std::vector<Pose> PoseOf(const AnimationPoseControl& control) {
    std::vector<Pose> out;
    // Reads through the control's own bone list, so GetBones must have run before. With an empty
    // list two poses would compare equal and prove nothing.
    for (const Ref<Transform>& bone : control.bones)
        out.push_back({bone->LocalPosition(), bone->LocalRotation(), bone->LocalScale()});
    return out;
}

class AnimationPoseControlTest : public test::GameTest {
protected:
    // Builds a new scene with one humanoid at each call. The component is added to the root
    // afterwards, and the tests fill its bone list themselves by calling GetBones.
    AnimationPoseControl& Model() {
        AssetError error;
        const Template* humanoid = AssetDatabase::LoadTemplate("templates/characters/Humanoid", &error);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(humanoid, nullptr) << error.Message();
        GameObject& root = InstantiateIn(game.NewScene(), *humanoid);
        // One hidden bone: it is recorded all the same.
        root.transform().GetChild(0)->GetChild(0)->gameObject().SetActive(false);
        return root.AddComponent<AnimationPoseControl>();
    }
};

TEST_F(AnimationPoseControlTest, BonesAreEveryTransformBelowTheRootInHierarchyOrder) {
    AnimationPoseControl& control = Model();
    control.GetBones();
    // The argument true includes inactive objects, so the hidden bone is in the reference list
    // too. The root's own transform comes first, hence the i + 1 below.
    const std::vector<Transform*> all = control.GetComponentsInChildren<Transform>(true);
    // Asserted, because the loop below indexes the second list by the size of the first.
    ASSERT_EQ(control.bones.size(), all.size() - 1) << "every transform but the root's own";
    for (size_t i = 0; i < control.bones.size(); ++i) EXPECT_EQ(control.bones[i].Get(), all[i + 1]) << i;
}

TEST_F(AnimationPoseControlTest, ARestoreRightAfterARecordChangesNothingAndOneAfterEditsUndoesThem) {
    AnimationPoseControl& control = Model();
    control.GetBones();
    // Needs the bone list from GetBones. It stores one entry per bone, which SetSavedBoneData
    // later writes back.
    control.GetBonesTransformData();
    ASSERT_EQ(control.boneTransforms.size(), control.bones.size());
    const std::vector<Pose> recorded = PoseOf(control);

    // The return value is the number of bones written, so a skipped bone would show here even
    // though its pose is unchanged.
    EXPECT_EQ(control.SetSavedBoneData(), static_cast<int>(control.bones.size()));
    EXPECT_EQ(PoseOf(control), recorded);

    // Changes position, rotation and scale on every bone, so a restore that leaves out one of the
    // three, or a single bone, fails the last comparison.
    for (const Ref<Transform>& bone : control.bones) {
        bone->SetLocalPosition(bone->LocalPosition() + Vector3(0.1f, 0.2f, 0.3f));
        bone->SetLocalRotation(Quaternion::Euler(10, 20, 30) * bone->LocalRotation());
        bone->SetLocalScale(Vector3(2, 2, 2));
    }
    // Makes sure that the edits took effect; otherwise the final check would pass even if the
    // restore did nothing.
    ASSERT_NE(PoseOf(control), recorded);
    control.SetSavedBoneData();
    EXPECT_EQ(PoseOf(control), recorded);
}

}  // namespace
}  // namespace ks
