// The humanoid's poses as the Animator plays them on the skeleton template: where the hands, feet, knees
// and head end up tells whether a state reads as what it is named (aiming, running, kneeling, a hit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EnumController.h"
#include "core/SceneObjectExtension.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Poses an instance of the humanoid and measures where its parts end up in world space. The checks
// go through At, which freezes the animator, jumps to a moment of a state, runs one engine frame
// and copies the results into a Body. A Body holds plain values, so poses sampled one after
// another can be compared although they share one skeleton. The checks take +z as the character's
// forward, +y as up and y = 0 as the ground, so they depend on the instance standing unturned at
// the origin.
constexpr float kFrame = 1.f / 60.f;

// World positions of the parts the checks look at, in one sampled frame.
struct Body {
    Vector3 hips, chest, head, headTop, rightShoulder, rightHand, leftHand, rightKnee, leftKnee, rightFoot,
        leftFoot;
    // World rotations of the three weapon mounts. The tests choose among them through a pointer to
    // member, so one table can cover different weapons.
    Quaternion pistol, rifle, knife;
    float lowest = 0.f;  // the lowest point of the shins' and feet's shapes
};

class HumanoidPoseTest : public test::GameTest {
protected:
    void SetUp() override {
        game.NewScene("Poses");
        AssetError error;
        const Template* humanoid = AssetDatabase::LoadTemplate("templates/characters/Humanoid", &error);
        ASSERT_NE(humanoid, nullptr) << error.Message();
        root = &Instantiate(*humanoid).transform();
        animator = root->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        game.engine.Frame();
    }

    // Takes a short name such as "Hips" and looks for "mixamorig:Hips"; a name that already has
    // the prefix or contains "(Clone)" is used as it is.
    Transform& Bone(const std::string& name) const {
        Transform* t = SceneObjectExtension::FindDeepChild(
            *root, name.rfind("mixamorig:", 0) == 0 || name.find("(Clone)") != std::string::npos
                       ? name
                       : "mixamorig:" + name);
        EXPECT_NE(t, nullptr) << name;
        // The root stands in for a missing bone, so the test can go on after the failure has been
        // recorded.
        return t ? *t : *root;
    }

    static float Lowest(const Transform& bone) {
        // A bone without shapes returns infinity, which drops out of the minimum that At takes
        // over several bones.
        float lowest = INFINITY;
        for (const ShapeRenderer* shape : bone.gameObject().GetComponents<ShapeRenderer>()) {
            const Vector3 half = shape->size * 0.5f;
            // Each bit of the corner number picks a side on one axis: corner 5, binary 101, is +x,
            // -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                Vector3 local(shape->center.x + ((corner & 1) ? half.x : -half.x),
                              shape->center.y + ((corner & 2) ? half.y : -half.y),
                              shape->center.z + ((corner & 4) ? half.z : -half.z));
                if (shape->primitive != ShapePrimitive::Box) {
                    // A capsule's lowest point is on an end cap: pull the corner in to the cap's sphere.
                    const float r = std::min(half.x, half.z);
                    // With a size of 0.1 x 0.4 x 0.1, r is 0.05 and the caps are centred 0.15
                    // above and below the middle. A sphere reaches r below its centre however the
                    // bone is turned, so taking r off the world height is enough; this counts on
                    // an unscaled bone. The eight corners visit the two ends four times each,
                    // which doesn't change the minimum.
                    local = shape->center + Vector3(0.f, (corner & 2) ? half.y - r : r - half.y, 0.f);
                    lowest = std::min(lowest, bone.TransformPoint(local).y - r);
                    continue;
                }
                lowest = std::min(lowest, bone.TransformPoint(local).y);
            }
        }
        return lowest;
    }

    // The pose of `state` at `seconds` into it; the animator stands still while it is sampled.
    Body At(const std::string& state, float seconds) {
        const int hash = Animator::StringToHash(state);
        EXPECT_TRUE(animator->HasState(-1, hash)) << state;
        const float length = Length(state);
        // The speed stays at 0 afterwards, so every pose is held until the next call and no state
        // runs on by itself between samples.
        animator->speed = 0.f;
        // Play takes the start as a fraction of the state: 0.2 s into a state of 0.5 s is 0.4. The
        // test for zero avoids a division by zero when Length found no such state.
        animator->Play(hash, -1, length > 0.f ? seconds / length : 0.f);
        // The bones take on the new pose during the frame, so reading them earlier would give the
        // previous one.
        game.engine.Frame();
        Body b;
        b.hips = Bone("Hips").Position();
        b.chest = Bone("Spine2").Position();
        b.head = Bone("Head").Position();
        // The offset is in the head's own space, so this point moves when the head tips, while the
        // bone's own position doesn't.
        b.headTop = Bone("Head").TransformPoint(Vector3(0.f, 0.2f, 0.f));
        b.rightShoulder = Bone("RightArm").Position();
        b.rightHand = Bone("RightHand").TransformPoint(Vector3(0.f, 0.06f, 0.f));
        b.leftHand = Bone("LeftHand").TransformPoint(Vector3(0.f, 0.06f, 0.f));
        b.rightKnee = Bone("RightLeg").Position();
        b.leftKnee = Bone("LeftLeg").Position();
        b.rightFoot = Bone("RightFoot").Position();
        b.leftFoot = Bone("LeftFoot").Position();
        b.pistol = Bone("PistolParent(Clone)").Rotation();
        b.rifle = Bone("RiffleParent(Clone)").Rotation();
        b.knife = Bone("KnifeParent(Clone)").Rotation();
        b.lowest = INFINITY;
        // The shins count as well as the feet, because a kneeling body can rest on a knee.
        for (const char* contact : {"RightLeg", "LeftLeg", "RightFoot", "LeftFoot"})
            b.lowest = std::min(b.lowest, Lowest(Bone(contact)));
        return b;
    }

    // Anything that isn't in layer 1 is reported as layer 0, unknown names included.
    int LayerOf(const std::string& state) const {
        return animator->HasState(1, Animator::StringToHash(state)) ? 1 : 0;
    }

    float Length(const std::string& state) const {
        const AnimatorController* data = animator->Controller();
        for (const AnimatorLayer& layer : data->layers)
            for (const AnimatorState& s : layer.states)
                if (s.name == state) return s.length;
        // The failure is recorded here, and the 0 returned makes At sample the start of the state.
        ADD_FAILURE() << "no state " << state;
        return 0.f;
    }

    Transform* root = nullptr;
    Animator* animator = nullptr;
};

float Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

// Cosine of the angle between a held weapon's barrel (+z) and the character's forward.
float PointsForward(const Quaternion& mount) {
    // 1 means straight ahead, 0 sideways and -1 backwards; the limit of 0.96 used for aiming
    // allows about 16 degrees off.
    return Vector3::Dot(mount * Vector3::Forward(), Vector3::Forward());
}

TEST_F(HumanoidPoseTest, EveryStateStandsOnTheGround) {
    for (std::string_view name : EnumNames<AnimationType>::names) {
        const std::string state(name);
        // Reload states pose only the arms, neck and head, so they say nothing about how the body
        // stands.
        if (LayerOf(state) == 1) continue;
        const Body b = At(state, 0.f);
        EXPECT_NEAR(b.lowest, 0.f, 0.03f) << state << ": neither floats nor sinks";
        EXPECT_GT(b.headTop.y, b.hips.y) << state << ": upright";
    }
}

TEST_F(HumanoidPoseTest, StandingIsAnAdultOfAboutOnePointEightMetres) {
    const Body b = At("PistolIdle", 0.f);
    EXPECT_NEAR(b.headTop.y, 1.78f, 0.06f);
    EXPECT_NEAR(b.hips.y, 0.97f, 0.04f);
    EXPECT_LT(b.rightHand.y, b.chest.y) << "the pistol is held low";
}

TEST_F(HumanoidPoseTest, AimingHoldsTheWeaponForwardAtShoulderHeight) {
    struct Case {
        const char* state;
        Quaternion Body::*mount;
        float minHandForward;  // in front of the chest
        float maxBelowShoulder;
        // 0.95 allows a tilt of about 18 degrees, 0.8 about 37.
        float minUpright;  // cosine of the weapon's cant
    };
    const Case cases[] = {
        {"PistolAimingIdle", &Body::pistol, 0.45f, 0.1f, 0.95f},
        {"FirstPersonPistolIdle", &Body::pistol, 0.45f, 0.1f, 0.95f},
        {"CoverShootingPistol", &Body::pistol, 0.45f, 0.1f, 0.8f},  // canted with the lean
        {"RifleAimingIdle", &Body::rifle, 0.25f, 0.3f, 0.95f},
        {"FirstPersonRifleIdle", &Body::rifle, 0.25f, 0.3f, 0.95f},
        {"CoverShootingRifle", &Body::rifle, 0.25f, 0.3f, 0.8f},
        {"PistolKneelingIdle", &Body::pistol, 0.45f, 0.1f, 0.95f},
        {"RifleKneelingIdle", &Body::rifle, 0.25f, 0.3f, 0.95f},
        {"LowerWallCoverShooting", &Body::pistol, 0.45f, 0.1f, 0.95f},
    };
    for (const Case& c : cases) {
        const Body b = At(c.state, 0.f);
        EXPECT_GT(PointsForward(b.*c.mount), 0.96f)
            << c.state << ": the barrel points where the character faces";
        EXPECT_GT(Vector3::Dot((b.*c.mount) * Vector3::Up(), Vector3::Up()), c.minUpright)
            << c.state << ": upright";
        EXPECT_GT(b.rightHand.z - b.chest.z, c.minHandForward) << c.state;
        // This and the next line form a band around the shoulder. With the shoulder at 1.4 m, a
        // pistol hand must be between 1.3 and 1.5 m, while a rifle hand may go down to 1.1 m.
        EXPECT_LT(b.rightShoulder.y - b.rightHand.y, c.maxBelowShoulder) << c.state;
        EXPECT_LT(b.rightHand.y - b.rightShoulder.y, 0.1f) << c.state;
        EXPECT_GT(b.leftHand.z - b.chest.z, 0.25f) << c.state << ": the other hand supports in front";
        EXPECT_LT(Distance(b.leftHand, b.rightHand), 0.35f) << c.state << ": the hands are close";
    }
}

TEST_F(HumanoidPoseTest, ShotsKickTheWeaponUp) {
    for (const char* state :
         {"PistolShooting", "FiringRifle", "FirstPersonFiringRifle", "PistolKneelingFire"}) {
        const float length = Length(state);
        const Body aim = At(state, 0.f);
        const Body kick = At(state, length * 0.2f);
        const Body back = At(state, length);
        const Quaternion Body::*mount =
            std::string(state).find("Pistol") != std::string::npos ? &Body::pistol : &Body::rifle;
        // The y of a turned unit vector is the sine of its pitch, so from a level barrel a lift of
        // 0.05 is a climb of about 3 degrees.
        const float lift = ((kick.*mount) * Vector3::Forward()).y - ((aim.*mount) * Vector3::Forward()).y;
        EXPECT_GT(lift, 0.05f) << state << ": the muzzle climbs";
        EXPECT_LT(Distance(back.rightHand, aim.rightHand), 0.01f) << state << ": and comes back on target";
    }
}

TEST_F(HumanoidPoseTest, RunsSwingTheLegsInTurn) {
    for (const char* state :
         {"PistolRun", "RifleRun", "KnifeRunning", "WalkAndFiringRifle", "RifleRunningReload"}) {
        const float length = Length(state);
        const Body first = At(state, 0.f);
        const Body second = At(state, length * 0.5f);
        EXPECT_GT(first.rightFoot.z - first.leftFoot.z, 0.3f) << state << ": right foot forward";
        EXPECT_GT(second.leftFoot.z - second.rightFoot.z, 0.3f) << state << ": then the left";
        // A quarter of the way through, the left foot is on its way from back to front, so it is
        // the one that must be off the ground.
        const Body passing = At(state, length * 0.25f);
        EXPECT_GT(passing.leftFoot.y, passing.rightFoot.y + 0.1f) << state << ": the swinging foot is lifted";
        // The last pose must meet the first, or the run would jump each time it repeats.
        EXPECT_LT(Distance(At(state, length).rightFoot, first.rightFoot), 0.01f)
            << state << ": the cycle closes";
    }
    const Body a = At("KnifeRunning", 0.f), b = At("KnifeRunning", Length("KnifeRunning") * 0.5f);
    EXPECT_GT(Distance(a.leftHand, b.leftHand), 0.2f) << "a free arm swings";
}

TEST_F(HumanoidPoseTest, CoverCrouchKneelAndSeatSitLowerThanStanding) {
    // The drop of the hips is measured against this pose and not against a fixed height: with
    // standing hips at 0.97 m, a drop of 0.35 means below 0.62 m. The head limit is a plain world
    // height.
    const Body standing = At("PistolIdle", 0.f);
    struct Case {
        const char* state;
        float maxHeadTop;
        float minHipsDrop;
    };
    const Case cases[] = {
        {"PistolLowerWallCoverIdle", 1.15f, 0.3f},  // hidden behind a wall of about 1.2 m
        {"RifleLowerWallCoverIdle", 1.15f, 0.3f},  {"PistolKneelingIdle", 1.4f, 0.35f},
        {"RifleKneelingFire", 1.4f, 0.35f},        {"Driving", 1.45f, 0.25f},
        {"LowerWallCoverShooting", 1.7f, 0.08f},  // up over the wall, still bent
    };
    for (const Case& c : cases) {
        const Body b = At(c.state, 0.f);
        EXPECT_LT(b.headTop.y, c.maxHeadTop) << c.state;
        EXPECT_GT(standing.hips.y - b.hips.y, c.minHipsDrop) << c.state;
    }
    const Body kneeling = At("PistolKneelingIdle", 0.f);
    // The lower of the two knees is taken, so it doesn't matter which one the pose kneels on.
    EXPECT_LT(std::min(kneeling.rightKnee.y, kneeling.leftKnee.y), 0.1f) << "a knee is on the ground";
    const Body driving = At("Driving", 0.f);
    for (const Vector3& hand : {driving.rightHand, driving.leftHand}) {
        EXPECT_GT(hand.z - driving.chest.z, 0.3f) << "hands forward on the wheel";
        EXPECT_GT(hand.y, driving.hips.y + 0.2f);
    }
}

TEST_F(HumanoidPoseTest, LeaningOutPutsTheHeadPastTheCoverEdge) {
    for (const char* state : {"CoverShootingPistol", "CoverShootingRifle"}) {
        const Body b = At(state, 0.f);
        // Measured from the hips, so moving the whole body sideways wouldn't pass as a lean. The
        // lean must go towards +x, the character's right.
        EXPECT_GT(b.headTop.x - b.hips.x, 0.2f) << state;
    }
}

TEST_F(HumanoidPoseTest, GettingUpAndStepOutEndStanding) {
    const Body standing = At("PistolIdle", 0.f);
    for (const char* state : {"PistolKneelingUp", "RifleKneelingUp", "CarOut"}) {
        const Body start = At(state, 0.f);
        const Body end = At(state, Length(state));
        // Without a low start, a clip that simply stands all the way through would pass the check
        // of its end.
        EXPECT_GT(standing.hips.y - start.hips.y, 0.25f) << state << ": starts low";
        EXPECT_NEAR(end.hips.y, standing.hips.y, 0.05f) << state << ": ends up";
    }
}

TEST_F(HumanoidPoseTest, EachHitReactionJerksTheStruckPart) {
    // The kind of movement expected, shared by several parts: a hit on the upper or lower leg is
    // judged by the foot, one on the arm or elbow by the hand.
    enum class Check { HeadBack, ChestForward, ChestBack, RightLeg, LeftLeg, RightHand, LeftHand };
    struct Case {
        const char* part;
        Check check;
    };
    const Case cases[] = {
        {"Head", Check::HeadBack},          {"Hips", Check::ChestForward},    {"Spine", Check::ChestBack},
        {"RightUpperLeg", Check::RightLeg}, {"LeftUpperLeg", Check::LeftLeg}, {"RightLeg", Check::RightLeg},
        {"LeftLeg", Check::LeftLeg},        {"RightArm", Check::RightHand},   {"LeftArm", Check::LeftHand},
        {"RightElbow", Check::RightHand},   {"LeftElbow", Check::LeftHand},
    };
    for (const char* weapon : {"Pistol", "Rifle", "Knife"})
        for (const Case& c : cases) {
            // Gives names such as PistolHeadHitReaction; 3 weapons times 11 parts make 33 states.
            const std::string state = std::string(weapon) + c.part + "HitReaction";
            const Body before = At(state, 0.f);
            // A fixed moment in seconds and not a share of the clip, so a reaction must show its
            // jerk by 0.2 s whatever its length.
            const Body hit = At(state, 0.2f);
            const Body after = At(state, Length(state));
            const float rightHand = Distance(hit.rightHand, before.rightHand);
            const float leftHand = Distance(hit.leftHand, before.leftHand);
            const float rightFoot = Distance(hit.rightFoot, before.rightFoot);
            const float leftFoot = Distance(hit.leftFoot, before.leftFoot);
            switch (c.check) {
                case Check::HeadBack:
                    EXPECT_LT(hit.headTop.z - before.headTop.z, -0.1f) << state;
                    break;
                case Check::ChestForward:
                    EXPECT_GT(hit.chest.z - before.chest.z, 0.03f) << state;
                    EXPECT_LT(hit.headTop.y, before.headTop.y - 0.1f) << state << ": doubles over";
                    break;
                case Check::ChestBack:
                    EXPECT_LT(hit.headTop.z - before.headTop.z, -0.1f) << state;
                    break;
                case Check::RightLeg:
                    // A sagging body can move both feet, so the struck leg must move clearly
                    // further than the other and not just move.
                    EXPECT_GT(rightFoot, leftFoot + 0.1f) << state << ": that leg gives";
                    EXPECT_LT(hit.hips.y, before.hips.y - 0.03f) << state << ": the body sags";
                    break;
                case Check::LeftLeg:
                    EXPECT_GT(leftFoot, rightFoot + 0.1f) << state << ": that leg gives";
                    EXPECT_LT(hit.hips.y, before.hips.y - 0.03f) << state << ": the body sags";
                    break;
                case Check::RightHand:
                    EXPECT_GT(rightHand, 0.2f) << state;
                    EXPECT_GT(rightHand, leftHand) << state;
                    break;
                case Check::LeftHand:
                    EXPECT_GT(leftHand, 0.2f) << state;
                    EXPECT_GT(leftHand, rightHand) << state;
                    break;
            }
            EXPECT_LT(Distance(after.headTop, before.headTop), 0.01f) << state << ": settles back";
        }
}

TEST_F(HumanoidPoseTest, TheKnifeSlashLandsInFrontAtTheStrikeEvent) {
    // Both moments are fixed seconds and aren't read from the clip's event, so retiming the slash
    // means changing them too.
    const Body windUp = At("KnifeAttack", 0.3f);
    const Body strike = At("KnifeAttack", 0.45f);
    EXPECT_GT(windUp.rightHand.y, windUp.rightShoulder.y) << "raised before the slash";
    EXPECT_GT(Distance(strike.rightHand, windUp.rightHand), 0.4f) << "the slash sweeps";
    EXPECT_GT(strike.rightHand.z - strike.chest.z, 0.3f) << "it lands in front";
    // The slash runs from the character's right to its left, which is towards smaller x.
    EXPECT_LT(strike.rightHand.x, windUp.rightHand.x - 0.2f) << "across the body";
}

TEST_F(HumanoidPoseTest, AReloadOverTheBodyFetchesAMagazineWithTheLeftHand) {
    for (const char* state : {"PistolReloading", "RifleReloading"}) {
        // Puts a run on the body layer before the reload is sampled. At then starts the reload in
        // its own layer and freezes both, so the legs keep the run's pose.
        animator->Play(Animator::StringToHash("PistolRun"));
        // The reload layer rests at weight 0, so without this the sampled arms would still be
        // those of the run.
        animator->SetLayerWeight("Reloading", 1.f);
        const float length = Length(state);
        const Body start = At(state, 0.f);
        const Body reach = At(state, length * 0.4f);
        EXPECT_LT(reach.leftHand.y, start.leftHand.y - 0.1f) << state << ": down to the belt";
        // The hand must also leave the belt again: by 65% of the clip it has to be more than 0.2 m
        // from where it was at 40%.
        EXPECT_GT(Distance(At(state, length * 0.65f).leftHand, reach.leftHand), 0.2f)
            << state << ": and up again";
        EXPECT_NEAR(reach.lowest, start.lowest, 0.3f) << state << ": the legs are the body layer's";
    }
}

}  // namespace
}  // namespace ks
