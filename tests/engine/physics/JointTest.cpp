// Character joints: a ragdoll-like chain switched from kinematic to dynamic, and limits per axis.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

using JointTest = PhysicsTest;

// Drives character joints through fixed world steps, then reads back transforms, sleep states and
// connection flags. Table-driven tests make a new scene for each case and assign it to the
// fixture's scene pointer, which sends the builders and the stepping to that scene's world. Edits
// to bodies and joints are plain field writes or setter calls, and a test either steps before
// judging the motion or asks at once whether the joint is connected. This helper guards the chain
// test against positions that have blown up to NaN or infinity.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(JointTest, AKinematicChainSwitchedToDynamicFallsStaysJoinedAndTheStruckBodyMovesMost) {
    // Eleven bones nested like a skeleton, 0.3 m apart along x, each jointed to its parent bone. Bodies are
    // added leaf first, so registration order is the reverse of the hierarchy order.
    Ground();
    constexpr int kBones = 11;
    constexpr int kStruck = 6;
    std::vector<GameObject*> bones;
    for (int i = 0; i < kBones; ++i) {
        Transform* parent = bones.empty() ? nullptr : &bones.back()->transform();
        bones.push_back(
            &Object("Bone " + std::to_string(i), parent ? Vector3(0.3f, 0, 0) : Vector3(0, 2, 0), parent));
    }
    // Sized up front because the loop below fills it from the last index down, while the joints
    // later look up a bone's parent as bodies[i - 1].
    std::vector<Rigidbody*> bodies(kBones);
    for (int i = kBones - 1; i >= 0; --i) {
        BoxCollider& box = bones[i]->AddComponent<BoxCollider>();
        box.size = {0.26f, 0.12f, 0.12f};
        // The box spans 0.02 to 0.28 m along the bone, which leaves a 0.04 m gap to the next
        // bone's box in the straight starting pose.
        box.center = {0.15f, 0, 0};
        bodies[i] = &bones[i]->AddComponent<Rigidbody>();
        bodies[i]->isKinematic = true;
        bodies[i]->mass = 2.0f;
    }
    std::vector<CharacterJoint*> joints;
    for (int i = 1; i < kBones; ++i) {
        CharacterJoint& joint = bones[i]->AddComponent<CharacterJoint>();
        joint.connectedBody = bodies[i - 1];
        // In the parent's space this is the child's origin, so each joint starts without strain.
        joint.connectedAnchor = {0.3f, 0, 0};
        joint.lowTwistLimit.limit = -30;
        joint.highTwistLimit.limit = 30;
        joint.swing1Limit.limit = 30;
        joint.swing2Limit.limit = 30;
        joints.push_back(&joint);
    }
    std::vector<Vector3> start, startCentre;
    for (Rigidbody* b : bodies) {
        start.push_back(b->transform().Position());
        startCentre.push_back(b->WorldCenterOfMass());
    }
    Steps(10);
    // The root bone has no joint, hence ten joints for eleven bones.
    EXPECT_EQ(World().ConnectedJointCount(), kBones - 1);
    for (int i = 0; i < kBones; ++i)
        EXPECT_EQ(bodies[i]->transform().Position(), start[i]);  // kinematic: held

    for (Rigidbody* b : bodies) b->SetKinematic(false);
    // The impulse has to come after the switch, since a kinematic body doesn't respond to forces.
    // On a free 2 kg body it would give 6 m/s along z; here the joints pass part of it to the
    // neighbours.
    bodies[kStruck]->AddForce({0, 0, 12}, ForceMode::Impulse);
    Steps(10);
    int mostMoved = -1;
    float most = 0.0f;
    for (int i = 0; i < kBones; ++i) {
        // A bone's transform sits at the joint it shares with its parent, so it would blur the
        // motion of two neighbours. The centre of mass belongs to the bone alone.
        const float moved = Vector3::Distance(bodies[i]->WorldCenterOfMass(), startCentre[i]);
        // A NaN distance fails this comparison, and if nothing moves the index stays -1, so either
        // way the expectation below can't pass by accident.
        if (moved > most) {
            most = moved;
            mostMoved = i;
        }
    }
    EXPECT_EQ(mostMoved, kStruck);

    // Ten dynamic steps have already run, so this carries the fall to 500 steps, or 10 s. Checking
    // after each one names the first bone and step that go wrong. The 10 m bounds are the ground's
    // edges.
    for (int step = 10; step < 500; ++step) {
        Steps(1);
        for (Rigidbody* b : bodies) {
            const Vector3 p = b->transform().Position();
            ASSERT_TRUE(Finite(p) && std::fabs(p.x) < 10 && std::fabs(p.z) < 10 && p.y > -0.3f && p.y < 3)
                << b->Name() << " at step " << step << ": " << p.x << " " << p.y << " " << p.z;
        }
    }
    EXPECT_LT(bodies[0]->transform().Position().y, 0.5f);  // the chain fell and lies on the ground
    for (CharacterJoint* j : joints) {
        // Both anchors are taken to world space, where a joint that holds makes them coincide. The
        // 2 cm allows for solver error.
        const Vector3 anchor = j->transform().TransformPoint(j->anchor);
        const Vector3 connected = j->connectedBody->transform().TransformPoint(j->connectedAnchor);
        EXPECT_LT(Vector3::Distance(anchor, connected), 0.02f) << j->Name();
    }
}

TEST_F(JointTest, EachAxisStopsAtItsLimit) {
    // A 1 m bar pivoting at its end on a joint to the world, pulled down by gravity about world z.
    struct Case {
        const char* name;
        Vector3 axis, swingAxis;
        float lowTwist, highTwist, swing1, swing2;
        // Unsigned, so the test checks the direction separately.
        float expectedAngle;  // degrees below the horizontal when it has settled
    };
    // Each row turns a different joint axis onto world z, the axis gravity turns the bar about.
    // With twist on x and the swing axis on y, the remaining axis is z, which is how swing 2 is
    // reached. In the last row the bar hangs straight down at 90 degrees, well before the 170
    // degree limit.
    const Case cases[] = {
        {"twist about z", Vector3::Forward(), Vector3::Up(), -20, 20, 0, 0, 20},
        {"wider twist about z", Vector3::Forward(), Vector3::Up(), -60, 60, 0, 0, 60},
        {"swing 1 about z", Vector3::Right(), Vector3::Forward(), 0, 0, 30, 0, 30},
        {"swing 2 about z", Vector3::Right(), Vector3::Up(), 0, 0, 0, 45, 45},
        {"loose enough to hang", Vector3::Forward(), Vector3::Up(), -170, 170, 0, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Limits");
        BoxCollider& bar = Box("Bar", {0, 3, 0}, {1, 0.1f, 0.1f});
        // Shifts the box so that it spans x from 0 to 1, putting the body's origin, and so the
        // pivot, at the bar's end.
        bar.center = {0.5f, 0, 0};
        Rigidbody& body = bar.gameObject().AddComponent<Rigidbody>();
        // Damping lets the bar settle within the 12 s simulated below.
        body.drag = 0.5f;
        body.angularDrag = 0.8f;
        CharacterJoint& joint = bar.gameObject().AddComponent<CharacterJoint>();
        joint.axis = c.axis;
        joint.swingAxis = c.swingAxis;
        joint.lowTwistLimit.limit = c.lowTwist;
        joint.highTwistLimit.limit = c.highTwist;
        joint.swing1Limit.limit = c.swing1;
        joint.swing2Limit.limit = c.swing2;
        Steps(600);  // the loose one swings for a while before it rests
        const Vector3 along = bar.transform().Right();
        EXPECT_NEAR(Vector3::Angle(along, Vector3::Right()), c.expectedAngle, 3.0f);
        // The angle above would also be 20 for a bar tilted 20 degrees upwards; this rules that
        // out.
        EXPECT_LT(along.y, 0.0f);
        EXPECT_NEAR(along.z, 0.0f, 0.02f);  // the locked axes hold
        EXPECT_LT(Vector3::Distance(bar.transform().Position(), {0, 3, 0}), 0.01f);
        EXPECT_TRUE(joint.IsConnected());
    }
}

TEST_F(JointTest, AnEditOfARestingJointIsTakenAtTheNextStepAndAnEqualWriteIsNot) {
    // A remade joint wakes what it holds, so whether the next step took an edit shows in the bar's rest.
    struct Case {
        const char* name;
        void (*edit)(CharacterJoint& j, Rigidbody& post);
        bool taken;
    };
    // The last row works because 0 and -0 are equal as floats but differ in their bits: a bytewise
    // comparison of the fields would remake the joint and wake the bar.
    const Case cases[] = {
        {"nothing written", [](CharacterJoint&, Rigidbody&) {}, false},
        {"a swing limit", [](CharacterJoint& j, Rigidbody&) { j.swing1Limit.limit = 35; }, true},
        {"the anchor",
         [](CharacterJoint& j, Rigidbody&) {
             j.anchor = {0.01f, 0, 0};
         },
         true},
        {"a limit spring", [](CharacterJoint& j, Rigidbody&) { j.swingLimitSpring.spring = 50; }, true},
        {"the collision flag", [](CharacterJoint& j, Rigidbody&) { j.enableCollision = true; }, true},
        {"a connected body", [](CharacterJoint& j, Rigidbody& post) { j.connectedBody = &post; }, true},
        {"a bounciness of 0 written as -0",
         [](CharacterJoint& j, Rigidbody&) { j.lowTwistLimit.bounciness = -0.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Edit");
        Rigidbody& post = Box("Post", {0, 3, 0}, {0.1f, 0.1f, 0.1f}).gameObject().AddComponent<Rigidbody>();
        post.isKinematic = true;
        BoxCollider& bar = Box("Bar", {0, 3, 0}, {1, 0.1f, 0.1f});
        bar.center = {0.5f, 0, 0};
        Rigidbody& body = bar.gameObject().AddComponent<Rigidbody>();
        body.drag = 0.5f;
        body.angularDrag = 0.8f;
        body.sleepThreshold = 0.05f;
        // The post stands at the bar's pivot and overlaps its end, so contacts between the two
        // would disturb the rest this test depends on.
        World().IgnoreCollision(bar, *post.GetComponent<BoxCollider>());
        CharacterJoint& joint = bar.gameObject().AddComponent<CharacterJoint>();
        joint.swing1Limit.limit = 30;
        Steps(600);
        ASSERT_TRUE(body.IsSleeping());
        c.edit(joint, post);
        // A single step, so that a woken bar has no time to fall asleep again before the check.
        Steps(1);
        EXPECT_EQ(body.IsSleeping(), !c.taken);
        EXPECT_TRUE(joint.IsConnected());
    }
}

TEST_F(JointTest, AJointWaitsForItsBodies) {
    GameObject& upper = Object("Upper", {0, 3, 0});
    Rigidbody& upperBody = upper.AddComponent<Rigidbody>();
    upperBody.isKinematic = true;
    GameObject& lower = Object("Lower", {0, 2, 0});
    // Added before the object has a body, to show that the joint connects once both bodies exist.
    // The checks up to the first step run without stepping, so connection must follow the bodies'
    // coming and going at once.
    CharacterJoint& joint = lower.AddComponent<CharacterJoint>();
    joint.connectedBody = &upperBody;
    joint.connectedAnchor = {0, -1, 0};
    EXPECT_FALSE(joint.IsConnected());  // no body on its own object yet
    Rigidbody& lowerBody = lower.AddComponent<Rigidbody>();
    EXPECT_TRUE(joint.IsConnected());
    upperBody.SetEnabled(false);
    EXPECT_FALSE(joint.IsConnected());
    upperBody.SetEnabled(true);
    EXPECT_TRUE(joint.IsConnected());
    Steps(50);  // hangs from the kinematic upper body instead of falling
    // Falling freely for this 1 s would take it down by nearly 5 m.
    EXPECT_NEAR(lower.transform().Position().y, 2.0f, 0.02f);
    EXPECT_LT(lowerBody.Velocity().Magnitude(), 0.1f);
}

TEST_F(JointTest, EditingTheConnectedBodyRemakesTheJoint) {
    GameObject& holder = Object("Holder", {0, 3, 0});
    holder.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& weight = Object("Weight", {0, 2, 0});
    weight.AddComponent<SphereCollider>().radius = 0.2f;
    weight.AddComponent<Rigidbody>();
    CharacterJoint& joint = weight.AddComponent<CharacterJoint>();
    joint.connectedAnchor = {0, -1, 0};
    Steps(5);  // no connected body: held where it is in the world
    // Must not move the weight, as the joint doesn't refer to the holder yet.
    holder.transform().SetPosition({0, 4, 0});
    Steps(20);
    EXPECT_NEAR(weight.transform().Position().y, 2.0f, 0.02f);
    joint.connectedBody = holder.GetComponent<Rigidbody>();  // now it hangs 1 m below the holder
    Steps(60);
    EXPECT_NEAR(weight.transform().Position().y, 3.0f, 0.05f);
    // The anchor 1 m below the holder rises from 3 to 4 m, and the weight has to follow.
    holder.transform().SetPosition({0, 5, 0});
    Steps(60);
    EXPECT_NEAR(weight.transform().Position().y, 4.0f, 0.05f);
}

TEST_F(JointTest, ARestingBodyWakesForAJointMadeOrPulledByAKinematicHolder) {
    // Bullet wakes what a moving kinematic body touches, not what it holds: both cases are ours to wake.
    GameObject& holder = Object("Holder", {0, 3, 0});
    holder.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& weight = Object("Weight", {0, 2, 0});
    weight.AddComponent<SphereCollider>().radius = 0.2f;
    Rigidbody& body = weight.AddComponent<Rigidbody>();
    // Without gravity the weight can fall asleep in mid-air before it has a joint.
    body.useGravity = false;
    Steps(60);
    ASSERT_TRUE(body.IsSleeping());
    CharacterJoint& joint = weight.AddComponent<CharacterJoint>();
    joint.connectedBody = holder.GetComponent<Rigidbody>();
    joint.connectedAnchor = {0, -1, 0};
    Steps(60);
    ASSERT_TRUE(body.IsSleeping());
    // Moves the anchor point from (0, 2, 0) to (2, 2, 0). Only the joint can bring the sleeping
    // weight along, as the holder has no collider to touch it with.
    holder.transform().SetPosition({2, 3, 0});
    Steps(60);
    EXPECT_NEAR(weight.transform().Position().x, 2.0f, 0.05f);
}

}  // namespace
}  // namespace ks::test
