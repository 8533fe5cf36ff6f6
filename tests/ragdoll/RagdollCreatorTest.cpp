// The ragdoll builder on the bundled humanoid: the part and joint tables bone by bone, the mass and
// counts, the size factor, left and right alike, the hand's children after a clear, and a missing bone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObjectExtension.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "ragdoll/BodyPart.h"
#include "ragdoll/RagdollCreator.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// The tests work on live copies of the humanoid and read the outcome back from the components
// found on its bones. Model() has to run first: it makes the scene and sets the root that Bone()
// searches below. A test then adjusts the creator's fields, calls AddRagdoll or ClearRagdoll, and
// looks bones up by name to check them. The fields must be set before AddRagdoll, which builds
// from them. Expected numbers are written out here instead of being read from the creator, so a
// change in its tables makes a test fail.
constexpr const char* kHumanoid = "templates/characters/Humanoid";
constexpr const char* kMounts = "templates/characters/mounts/";

// GoogleTest constructs a new fixture object for each test, so no scene or model passes from one
// test to the next. Within one test, Model() may be called repeatedly.
class RagdollCreatorTest : public test::GameTest {
protected:
    // A live copy of the bundled humanoid with a creator on its root.
    RagdollCreator& Model() {
        // NewScene replaces the current scene at once. A second Model() call therefore ends the
        // life of the earlier copy, and references to its bones or creator must not be used after
        // it.
        Scene& scene = game.NewScene();
        AssetError error;
        const Template* humanoid = AssetDatabase::LoadTemplate(kHumanoid, &error);
        // ASSERT macros return void and cannot stand in a function that returns a reference, hence
        // EXPECT here and in Bone().
        EXPECT_NE(humanoid, nullptr) << error.Message();
        root = &InstantiateIn(scene, *humanoid);
        return root->AddComponent<RagdollCreator>();
    }
    GameObject& Bone(const std::string& name) const {
        // The bare bone name is enough, with no path, although the bones sit at different depths
        // below the root.
        Transform* bone = SceneObjectExtension::FindDeepChild(root->transform(), name);
        EXPECT_NE(bone, nullptr) << name;
        return bone->gameObject();
    }
    // Points into the scene and is not owned here. It is null until Model() runs and moves to the
    // new copy on each call.
    GameObject* root = nullptr;
};

TEST_F(RagdollCreatorTest, EveryBoneGetsTheBodyColliderJointAndPartOfItsRow) {
    RagdollCreator& creator = Model();
    // ASSERT ends the test here, because every later check would only report components that were
    // never built.
    ASSERT_TRUE(creator.AddRagdoll());

    struct Case {
        const char* bone;
        float mass;
        // Chooses which collider is fetched and how size is read: "box" and "capsule" have their
        // own branches, and other text is taken as a sphere.
        const char* collider;
        Vector3 center;
        Vector3 size;             // box: size; capsule: (radius, height, 0); sphere: (radius, 0, 0)
        const char* connectedTo;  // "" for no joint
        // Compared with the joint's connectedAnchor, and ignored when connectedTo is empty.
        Vector3 anchor;
        // There is no column for the second swing limit, since the loop expects 0 for it on every
        // joint.
        float lowTwist, highTwist, swing1;
        BodyPartType part;
    };
    // One anchor serves both sides, sign of x included: the left and the right upper leg both
    // expect x = 0.1024419.
    const Vector3 upLegAnchor(0.1024419f, -0.05949039f, 0.008225893f);
    const Vector3 armAnchor(-0.2439289f, 0.2523752f, -0.003211776f);
    // The numbers of some rows are related. In the four leg rows the capsule's centre is at half
    // its height, as 0.2464044 is half of 0.4928088, so the capsule starts at the bone's origin.
    // The head's centre height equals its radius, so the sphere touches that origin. The arm rows
    // do not follow this pattern. Row order is free, because the whole ragdoll is built before the
    // loop.
    const std::vector<Case> cases = {
        {"mixamorig:Hips",
         4.6875f,
         "box",
         {-0.01308161f, 0.08946331f, 0.01131909f},
         {0.4324134f, 0.2979075f, 0.2617253f},
         "",
         {},
         0,
         0,
         0,
         BodyPartType::Hips},
        {"mixamorig:Spine1",
         4.6875f,
         "box",
         {-0.00006888807f, 0.1706683f, 0.02024664f},
         {0.4605081f, 0.3413384f, 0.2572853f},
         "mixamorig:Hips",
         {4.215662e-05f, 0.2323551f, -0.02069419f},
         -20,
         20,
         10,
         BodyPartType::MiddleSpine},
        {"mixamorig:LeftUpLeg",
         2.8125f,
         "capsule",
         {0, 0.2141528f, 0},
         {0.1284917f, 0.4283055f, 0},
         "mixamorig:Hips",
         upLegAnchor,
         -20,
         70,
         30,
         BodyPartType::LeftUpLeg},
        {"mixamorig:RightUpLeg",
         2.8125f,
         "capsule",
         {0, 0.2141528f, 0},
         {0.1284917f, 0.4283055f, 0},
         "mixamorig:Hips",
         upLegAnchor,
         -20,
         70,
         30,
         BodyPartType::RightUpLeg},
        {"mixamorig:LeftLeg",
         2.8125f,
         "capsule",
         {0, 0.2464044f, 0},
         {0.1232022f, 0.4928088f, 0},
         "mixamorig:LeftUpLeg",
         {5.098949e-08f, 0.4283058f, -5.587918e-09f},
         -80,
         0,
         0,
         BodyPartType::LeftLeg},
        {"mixamorig:RightLeg",
         2.8125f,
         "capsule",
         {0, 0.2464044f, 0},
         {0.1232022f, 0.4928088f, 0},
         "mixamorig:RightUpLeg",
         {5.098949e-08f, 0.4283058f, -5.587918e-09f},
         -80,
         0,
         0,
         BodyPartType::RightLeg},
        // The shoulders carry no body, so the arms hang on the hips.
        {"mixamorig:LeftArm",
         1.875f,
         "capsule",
         {4.765733e-09f, 0.1423288f, 2.399261e-09f},
         {0.1f, 0.3295437f, 0},
         "mixamorig:Hips",
         armAnchor,
         -70,
         10,
         50,
         BodyPartType::LeftArm},
        {"mixamorig:RightArm",
         1.875f,
         "capsule",
         {4.765733e-09f, 0.1423288f, 2.399261e-09f},
         {0.1f, 0.3295437f, 0},
         "mixamorig:Hips",
         armAnchor,
         -70,
         10,
         50,
         BodyPartType::RightArm},
        {"mixamorig:LeftForeArm",
         1.875f,
         "capsule",
         {-5.152146e-09f, 0.2621015f, 4.172638e-08f},
         {0.07541346f, 0.5690892f, 0},
         "mixamorig:LeftArm",
         {-1.373701e-08f, 0.2551135f, 8.195641e-08f},
         -90,
         0,
         0,
         BodyPartType::LeftForeArm},
        {"mixamorig:RightForeArm",
         1.875f,
         "capsule",
         {-5.152146e-09f, 0.2621015f, 4.172638e-08f},
         {0.07541346f, 0.5690892f, 0},
         "mixamorig:RightArm",
         {-1.373701e-08f, 0.2551135f, 8.195641e-08f},
         -90,
         0,
         0,
         BodyPartType::RightForeArm},
        // So does the neck: the head hangs on the hips too.
        {"mixamorig:Head",
         1.875f,
         "sphere",
         {0, 0.1156527f, 0},
         {0.1156527f, 0, 0},
         "mixamorig:Hips",
         {-4.712006e-10f, 0.3666972f, 0.007744106f},
         -40,
         25,
         25,
         BodyPartType::Head},
    };
    for (const Case& c : cases) {
        // Adds the bone's name to each failure below, which would otherwise show only numbers.
        SCOPED_TRACE(c.bone);
        GameObject& bone = Bone(c.bone);
        const Rigidbody* body = bone.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->mass, c.mass);
        // Made a std::string so that == compares the text and not the pointers.
        const std::string collider = c.collider;
        if (collider == "box") {
            const auto* box = bone.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->center, c.center);
            EXPECT_EQ(box->size, c.size);
        } else if (collider == "capsule") {
            const auto* capsule = bone.GetComponent<CapsuleCollider>();
            ASSERT_NE(capsule, nullptr);
            EXPECT_EQ(capsule->center, c.center);
            EXPECT_FLOAT_EQ(capsule->radius, c.size.x);
            EXPECT_FLOAT_EQ(capsule->height, c.size.y);
        } else {
            const auto* sphere = bone.GetComponent<SphereCollider>();
            ASSERT_NE(sphere, nullptr);
            EXPECT_EQ(sphere->center, c.center);
            EXPECT_FLOAT_EQ(sphere->radius, c.size.x);
        }
        // Counts through the base class, so a leftover or doubled collider of another shape fails
        // too, which the typed lookups above would miss.
        EXPECT_EQ(bone.GetComponents<Collider>().size(), 1u);
        const CharacterJoint* joint = bone.GetComponent<CharacterJoint>();
        // Only the hips row has an empty name: its body is the root of the joint tree, and the
        // other ten hang on it directly or through another bone.
        if (std::string(c.connectedTo).empty()) {
            EXPECT_EQ(joint, nullptr);
        } else {
            ASSERT_NE(joint, nullptr);
            // Compares addresses, so the joint must refer to the body in this very copy of the
            // model, not to an equal one elsewhere.
            EXPECT_EQ(joint->connectedBody.Get(), Bone(c.connectedTo).GetComponent<Rigidbody>());
            EXPECT_EQ(joint->connectedAnchor, c.anchor);
            EXPECT_FLOAT_EQ(joint->lowTwistLimit.limit, c.lowTwist);
            EXPECT_FLOAT_EQ(joint->highTwistLimit.limit, c.highTwist);
            EXPECT_FLOAT_EQ(joint->swing1Limit.limit, c.swing1);
            EXPECT_FLOAT_EQ(joint->swing2Limit.limit, 0.f);
            // Pointers let the loop read the joint's own four limits without copying them.
            for (const SoftJointLimit* limit :
                 {&joint->lowTwistLimit, &joint->highTwistLimit, &joint->swing1Limit, &joint->swing2Limit}) {
                EXPECT_EQ(limit->bounciness, 0.f);
                EXPECT_EQ(limit->contactDistance, 0.f);
            }
            EXPECT_EQ(joint->twistLimitSpring.spring, 0.f);
            EXPECT_EQ(joint->swingLimitSpring.spring, 0.f);
            EXPECT_EQ(joint->twistLimitSpring.damper, 0.f);
            // The joint's own anchor keeps its default.
            EXPECT_EQ(joint->anchor, Vector3::Zero());
        }
        const BodyPart* part = bone.GetComponent<BodyPart>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->bodyPartType, c.part);
    }
}

TEST_F(RagdollCreatorTest, TheWholeRagdollHasElevenBodiesOfThirtyKilogramsAndTenJoints) {
    RagdollCreator& creator = Model();
    ASSERT_TRUE(creator.AddRagdoll());
    const std::vector<Rigidbody*> bodies = root->GetComponentsInChildren<Rigidbody>(true);
    float mass = 0.f;
    for (const Rigidbody* body : bodies) mass += body->mass;
    EXPECT_EQ(bodies.size(), 11u);
    // Two bodies of 4.6875, four of 2.8125 and five of 1.875 give 9.375 + 11.25 + 9.375 = 30. The
    // tolerance leaves room for rounding in the sum.
    EXPECT_NEAR(mass, 30.f, 1e-4f);
    // One joint fewer than there are bodies, since the hips have none.
    EXPECT_EQ(root->GetComponentsInChildren<CharacterJoint>(true).size(), 10u);
    EXPECT_EQ(root->GetComponentsInChildren<BodyPart>(true).size(), 11u);
    EXPECT_EQ(Bone("mixamorig:Hips").GetComponent<CharacterJoint>(), nullptr);
}

TEST_F(RagdollCreatorTest, TheSizeFactorScalesSizesButNoCentre) {
    RagdollCreator& creator = Model();
    // Set before the build, because the factor goes into the collider sizes as they are made.
    creator.extraSizeFactor = 1.2f;
    ASSERT_TRUE(creator.AddRagdoll());
    const auto* hips = Bone("mixamorig:Hips").GetComponent<BoxCollider>();
    ASSERT_NE(hips, nullptr);
    // The plain width times the factor: 0.4324134 * 1.2 = 0.5188961. Height and depth follow in
    // the same way, within a small tolerance for float rounding.
    EXPECT_NEAR(hips->size.x, 0.5188961f, 1e-6f);
    EXPECT_NEAR(hips->size.y, 0.357489f, 1e-6f);
    EXPECT_NEAR(hips->size.z, 0.3140704f, 1e-6f);
    EXPECT_EQ(hips->center, Vector3(-0.01308161f, 0.08946331f, 0.01131909f));
    const auto* head = Bone("mixamorig:Head").GetComponent<SphereCollider>();
    ASSERT_NE(head, nullptr);
    // The radius grows to about 0.1388 while the centre stays at 0.1156527, so the enlarged sphere
    // reaches about 0.023 past the bone's origin.
    EXPECT_NEAR(head->radius, 0.1156527f * 1.2f, 1e-6f);
    EXPECT_EQ(head->center, Vector3(0, 0.1156527f, 0));
}

TEST_F(RagdollCreatorTest, LeftAndRightBonesOfAKindAreBuiltAlike) {
    RagdollCreator& creator = Model();
    ASSERT_TRUE(creator.AddRagdoll());
    // Each word completes two bone names, so "UpLeg" compares mixamorig:LeftUpLeg with
    // mixamorig:RightUpLeg.
    for (const char* kind : {"UpLeg", "Leg", "Arm", "ForeArm"}) {
        SCOPED_TRACE(kind);
        GameObject& left = Bone(std::string("mixamorig:Left") + kind);
        GameObject& right = Bone(std::string("mixamorig:Right") + kind);
        const auto* l = left.GetComponent<CapsuleCollider>();
        const auto* r = right.GetComponent<CapsuleCollider>();
        // Both pointers are read below, so a missing collider must stop the test here.
        ASSERT_TRUE(l && r);
        // Exact equality, without a mirrored sign or a tolerance: both sides are expected to carry
        // the very same numbers.
        EXPECT_EQ(l->center, r->center);
        EXPECT_EQ(l->radius, r->radius);
        EXPECT_EQ(l->height, r->height);
        const auto* lj = left.GetComponent<CharacterJoint>();
        const auto* rj = right.GetComponent<CharacterJoint>();
        ASSERT_TRUE(lj && rj);
        EXPECT_EQ(lj->connectedAnchor, rj->connectedAnchor);
        EXPECT_EQ(lj->lowTwistLimit.limit, rj->lowTwistLimit.limit);
        EXPECT_EQ(lj->highTwistLimit.limit, rj->highTwistLimit.limit);
        EXPECT_EQ(lj->swing1Limit.limit, rj->swing1Limit.limit);
        EXPECT_EQ(left.GetComponent<Rigidbody>()->mass, right.GetComponent<Rigidbody>()->mass);
    }
}

TEST_F(RagdollCreatorTest, HandTemplatesHangUnderTheRightHandByTheirMountNames) {
    RagdollCreator& creator = Model();
    // The hand itself outlives the clear, which removes children from it, so this reference stays
    // usable to the end of the test.
    Transform& hand = Bone(RagdollCreator::kRightHand).transform();
    // The bundled humanoid carries its mounts already; clear them first, as a rebuild does.
    ASSERT_TRUE(creator.ClearRagdoll());
    // The hand's own five bones hold indices 0 to 4, so what is added next starts at index 5.
    ASSERT_EQ(hand.ChildCount(), 5);
    for (const char* mount : {"PistolParent", "RiffleParent", "KnifeParent"})
        creator.addingPrefabs.emplace_back(std::string(kMounts) + mount);
    ASSERT_TRUE(creator.AddRagdoll());
    // Five bones and three mounts. This must hold before GetChild is asked for indices 5 to 7.
    ASSERT_EQ(hand.ChildCount(), 8);
    // Mounts are appended after the bones in the order of addingPrefabs, and each instance carries
    // its template's name with "(Clone)" added.
    EXPECT_EQ(hand.GetChild(5)->Name(), "PistolParent(Clone)");
    EXPECT_EQ(hand.GetChild(6)->Name(), "RiffleParent(Clone)");
    EXPECT_EQ(hand.GetChild(7)->Name(), "KnifeParent(Clone)");
}

TEST_F(RagdollCreatorTest, ClearTakesBodiesCollidersJointsAndExtraHandObjectsButKeepsBodyParts) {
    struct Case {
        const char* name;
        // Objects put under the hand before the build, on top of its five bones.
        int extraHandObjects;
        int childrenAfter;
    };
    // The count after a clear is five whatever it was before: three extras make 8 children and go
    // back to 5, and a hand with nothing extra loses none of its bones.
    const std::vector<Case> cases = {{"bare hand", 0, 5}, {"three mounts more", 3, 5}, {"one more", 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new model because body parts survive a clear. A reused one would start
        // the second case with 22 parts from two builds, and the count of 11 below would fail.
        RagdollCreator& creator = Model();
        Transform& hand = Bone(RagdollCreator::kRightHand).transform();
        // Down to the hand's own five bones first, then the case's extra objects.
        while (hand.ChildCount() > 5) game.ActiveScene().DestroyImmediate(hand.GetChild(5)->gameObject());
        // These are plain objects with names unlike any mount, so the clear has to go by position
        // among the children and not by name.
        for (int i = 0; i < c.extraHandObjects; ++i)
            game.ActiveScene().CreateGameObject("Extra " + std::to_string(i), &hand);
        // The count alone could not tell whether the clear took children from the end or from the
        // front. The first name, compared afterwards, does.
        const std::string firstChild = hand.GetChild(0)->Name();
        ASSERT_TRUE(creator.AddRagdoll());
        ASSERT_TRUE(creator.ClearRagdoll());
        EXPECT_EQ(hand.ChildCount(), c.childrenAfter);
        EXPECT_EQ(hand.GetChild(0)->Name(), firstChild);
        EXPECT_TRUE(root->GetComponentsInChildren<Rigidbody>(true).empty());
        EXPECT_TRUE(root->GetComponentsInChildren<Collider>(true).empty());
        EXPECT_TRUE(root->GetComponentsInChildren<CharacterJoint>(true).empty());
        // The one kind of component that stays after the clear: eleven parts, one for each bone
        // that was built.
        EXPECT_EQ(root->GetComponentsInChildren<BodyPart>(true).size(), 11u);
        // Built again, each bone has a second part.
        ASSERT_TRUE(creator.AddRagdoll());
        EXPECT_EQ(Bone("mixamorig:Head").GetComponents<BodyPart>().size(), 2u);
    }
}

TEST_F(RagdollCreatorTest, AMissingBoneIsNamedAndNothingChanges) {
    struct Case {
        const char* name;
        const char* bone;  // listed in mixamoBones, or removed from the model
        bool removeFromModel;
    };
    // The two cases cover the two sources of names: the editable bone list and the fixed name of
    // the right hand.
    const std::vector<Case> cases = {
        {"a listed bone the model lacks", "mixamorig:Tail", false},
        {"the right hand", RagdollCreator::kRightHand, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RagdollCreator& creator = Model();
        if (c.removeFromModel) {
            Transform& hand = Bone(c.bone).transform();
            // Bones are looked up by name, so renaming makes the hand impossible to find while the
            // skeleton below it stays whole.
            hand.gameObject().SetName("Renamed Hand");
        } else {
            // The unknown name goes to the end of the list. Work done bone by bone would already
            // have put bodies on the earlier bones by then, and the empty counts below rule that
            // out.
            creator.mixamoBones.push_back(c.bone);
        }
        std::string error;
        EXPECT_FALSE(creator.AddRagdoll(&error));
        // The message must contain the name that was looked for, so whoever runs the build knows
        // which bone to repair.
        EXPECT_NE(error.find(c.bone), std::string::npos) << error;
        EXPECT_TRUE(root->GetComponentsInChildren<Rigidbody>(true).empty());
        EXPECT_TRUE(root->GetComponentsInChildren<BodyPart>(true).empty());
        // Emptied so that text left by the failed build cannot satisfy the check on the clear.
        error.clear();
        // Clearing depends on the same names, so it fails on the same bone even though there is
        // nothing to remove.
        EXPECT_FALSE(creator.ClearRagdoll(&error));
        EXPECT_NE(error.find(c.bone), std::string::npos) << error;
    }
}

TEST_F(RagdollCreatorTest, ABoneOutsideTheTablesGetsOnlyABodyPartOfUnchangedType) {
    RagdollCreator& creator = Model();
    // Replaces the whole list, so the neck is the only bone handled. It has no row for a body,
    // collider or joint.
    creator.mixamoBones = {"mixamorig:Neck"};
    // A bone without rows is not an error: the build still reports success.
    ASSERT_TRUE(creator.AddRagdoll());
    GameObject& neck = Bone("mixamorig:Neck");
    EXPECT_EQ(neck.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(neck.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(neck.GetComponent<CharacterJoint>(), nullptr);
    ASSERT_NE(neck.GetComponent<BodyPart>(), nullptr);
    // Head is the type a new part starts with. No row assigned it, so it does not mean that the
    // neck counts as the head.
    EXPECT_EQ(neck.GetComponent<BodyPart>()->bodyPartType, BodyPartType::Head);
}

}  // namespace
}  // namespace ks
