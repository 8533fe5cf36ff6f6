// Key poses: sampled tracks posed onto named bones, blended across cross-fades and by layer weight.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Plays small controllers on a real bone hierarchy and compares the bones' local rotations with
// angles worked out by hand. The helpers build states that turn only the spine, and only about the
// up axis, so a blend of two states is a plain weighted mean of degrees. The fixture binds one
// animator to a two-layer controller; each test then plays states, advances frames and reads the
// bones.
AnimatorState Posed(std::string name, float length, bool loop, std::vector<RotationKey> spineKeys) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.tracks.push_back(BoneTrack{"mixamorig:Spine", std::move(spineKeys)});
    return s;
}

Quaternion Yaw(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Up());
}

// Holds a character whose bones are nested hips, spine, head. No layer names a default state, so
// each test must call Play before anything poses the spine.
class AnimatorPoseTest : public testing::Test {
protected:
    void SetUp() override {
        auto data = std::make_shared<AnimatorController>();
        AnimatorLayer base;
        base.name = "Base Layer";
        // Turn is the one state with two keys. The others hold a single key, so any angle between
        // theirs must come from blending.
        base.states.push_back(Posed("Turn", 1.f, false, {{0.f, Yaw(0.f)}, {1.f, Yaw(90.f)}}));
        base.states.push_back(Posed("Left", 1.f, true, {{0.f, Yaw(-30.f)}}));
        base.states.push_back(Posed("Right", 1.f, true, {{0.f, Yaw(30.f)}}));
        AnimatorLayer upper;
        upper.name = "Upper";
        // A half weight makes the layer's share visible without a test having to set it.
        upper.defaultWeight = 0.5f;
        upper.states.push_back(Posed("Hold", 1.f, true, {{0.f, Yaw(-45.f)}}));
        data->layers = {base, upper};
        controller = data;

        Scene& scene = engine.CreateEmptyScene("Test");
        GameObject& character = scene.CreateGameObject("Character");
        GameObject& hips = scene.CreateGameObject("mixamorig:Hips", &character.transform());
        spine = &scene.CreateGameObject("mixamorig:Spine", &hips.transform()).transform();
        head = &scene.CreateGameObject("mixamorig:Head", &spine->transform()).transform();
        // No track names the head, so this rotation must survive; a pose written to the wrong bone
        // would replace it.
        head->SetLocalRotation(Yaw(10.f));
        animator = &character.AddComponent<Animator>();
        animator->SetController(data);
    }
    static float AngleTo(const Transform& bone, const Quaternion& expected) {
        return Quaternion::Angle(bone.LocalRotation(), expected);
    }

    Engine engine;
    // Kept so that a second animator can be given the very same controller object.
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
    Transform* spine = nullptr;
    Transform* head = nullptr;
};

TEST_F(AnimatorPoseTest, KeysAreInterpolatedOntoTheNamedBoneOnly) {
    animator->Play(Animator::StringToHash("Turn"));
    engine.RunFrames(30);
    EXPECT_LT(AngleTo(*spine, Yaw(45.f)), 0.5f) << "halfway between the keys at 0 and 1 s";
    EXPECT_LT(AngleTo(*head, Yaw(10.f)), 1e-3f) << "a bone no track names keeps its pose";
    // 90 frames in all are 1.5 s, past the end of the 1 s clip, which does not loop.
    engine.RunFrames(60);
    EXPECT_LT(AngleTo(*spine, Yaw(90.f)), 0.5f) << "an ended clip holds its last key";
}

TEST_F(AnimatorPoseTest, CrossFadeBlendsTheTwoStates) {
    animator->Play(Animator::StringToHash("Left"));
    engine.Frame();
    // The duration here is in seconds: 30 frames are half of it, where -30 and 30 average to 0.
    // The 31 frames that follow go one past the end, leaving Right alone.
    animator->CrossFadeInFixedTime(Animator::StringToHash("Right"), 1.f);
    engine.RunFrames(30);
    EXPECT_LT(AngleTo(*spine, Yaw(0.f)), 0.5f);
    engine.RunFrames(31);
    EXPECT_LT(AngleTo(*spine, Yaw(30.f)), 0.5f);
}

TEST_F(AnimatorPoseTest, UpperLayersBlendOverTheBaseByWeight) {
    animator->Play(Animator::StringToHash("Right"));
    // Hold is on the other layer, so it plays beside Right instead of replacing it. At weight 0.5
    // the spine gets 30 + 0.5 * (-45 - 30) = -7.5 degrees.
    animator->Play(Animator::StringToHash("Hold"));
    engine.Frame();
    EXPECT_LT(AngleTo(*spine, Yaw(-7.5f)), 0.5f) << "half way from 30 to -45";
    animator->SetLayerWeight("Upper", 0.f);
    engine.Frame();
    EXPECT_LT(AngleTo(*spine, Yaw(30.f)), 0.5f);
    animator->SetLayerWeight("Upper", 1.f);
    engine.Frame();
    EXPECT_LT(AngleTo(*spine, Yaw(-45.f)), 0.5f);
}

TEST_F(AnimatorPoseTest, DisabledAnimatorLeavesBonesWhereOthersPutThem) {
    animator->Play(Animator::StringToHash("Right"));
    engine.Frame();
    // Must come before the rotation is set by hand; an enabled animator would pose the spine back
    // to 30 degrees on the next frame.
    animator->SetEnabled(false);
    spine->SetLocalRotation(Yaw(170.f));  // a ragdoll takes over
    engine.RunFrames(5);
    EXPECT_LT(AngleTo(*spine, Yaw(170.f)), 1e-3f);
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

TEST_F(AnimatorPoseTest, TwoCharactersOfOneControllerPoseTheirOwnBonesFromTheirOwnStates) {
    Scene& scene = *engine.ActiveScene();
    GameObject& second = scene.CreateGameObject("Second");
    // This spine hangs directly under its character, not under hips, so the shared controller has
    // to fit two different hierarchies.
    Transform& secondSpine = scene.CreateGameObject("mixamorig:Spine", &second.transform()).transform();
    Animator& other = second.AddComponent<Animator>();
    other.SetController(controller);

    animator->Play(Animator::StringToHash("Left"));
    other.Play(Animator::StringToHash("Right"));
    other.SetLayerWeight("Upper", 0.f);
    // Weight 0 on both upper layers leaves the base states as the only source of the expected
    // angles.
    animator->SetLayerWeight("Upper", 0.f);
    EXPECT_NE(controller->binding, nullptr);  // built by the first to bind, bound by the second
    engine.RunFrames(2);
    EXPECT_LT(AngleTo(*spine, Yaw(-30.f)), 0.5f);
    EXPECT_LT(AngleTo(secondSpine, Yaw(30.f)), 0.5f);
    EXPECT_EQ(other.GetCurrentStateInfo(0).nameHash, Animator::StringToHash("Right"));
    EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, Animator::StringToHash("Left"));
}

}  // namespace
}  // namespace ks
