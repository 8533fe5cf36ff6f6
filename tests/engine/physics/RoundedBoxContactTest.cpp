// Exact capsule-box and sphere-box contacts, against placements whose contacts follow from the geometry:
// resting, tilted, over an edge or a corner, sunk in, and out of reach. Then bodies in a world: a capsule or
// sphere dropped on a box comes to rest on it at its radius, and a capsule lies flat instead of rocking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/detail/RoundedBoxContact.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

using physics_detail::BoxContact;
using physics_detail::BoxContacts;
using physics_detail::RoundedSegmentBoxContacts;

constexpr float kRadius = 0.2f;
constexpr float kReach = 0.1f;
const float kDiagonal = 1.0f / std::sqrt(2.0f);

struct Expected {
    Vector3 point;
    float depth;
};

struct Case {
    const char* name;
    Vector3 a, b;    // the segment, in the frame of a box of half extents (1, 0.5, 2)
    Vector3 normal;  // expected for every contact
    std::vector<Expected> contacts;
};

// Orders contacts by x then z, so that the two ends of a face contact compare in a known order.
std::vector<BoxContact> Sorted(const BoxContacts& found) {
    std::vector<BoxContact> list(found.points, found.points + found.count);
    std::sort(list.begin(), list.end(), [](const BoxContact& l, const BoxContact& r) {
        return l.pointOnBox.x != r.pointOnBox.x ? l.pointOnBox.x < r.pointOnBox.x
                                                : l.pointOnBox.z < r.pointOnBox.z;
    });
    return list;
}

TEST(RoundedBoxContactTest, ContactsFollowTheGeometryOfEachPlacement) {
    const Vector3 half(1.0f, 0.5f, 2.0f);
    const Vector3 up(0, 1, 0);
    const Vector3 outCorner = Vector3(1, 1, 1).Normalized();
    const Vector3 outEdge = Vector3(1, 0, 1).Normalized();
    const Vector3 across = Vector3(-1, 0, 1).Normalized() * 0.3f;  // perpendicular to the edge and its normal
    const Vector3 edge(1, 0, 2);
    const std::vector<Case> cases = {
        {"lying on the top face touches at both ends",
         {-0.6f, 0.7f, 0},
         {0.6f, 0.7f, 0},
         up,
         {{{-0.6f, 0.5f, 0}, 0.0f}, {{0.6f, 0.5f, 0}, 0.0f}}},
        {"lying over the face's edge touches at its inner end and the edge",
         {0.5f, 0.69f, 0.5f},
         {1.5f, 0.69f, 0.5f},
         up,
         {{{0.5f, 0.5f, 0.5f}, -0.01f}, {{1.0f, 0.5f, 0.5f}, -0.01f}}},
        {"tilted on the top face touches at its lower end",
         {0, 0.69f, 0},
         {0.6f, 1.5f, 0},
         up,
         {{{0, 0.5f, 0}, -0.01f}}},
        {"tilted a little keeps both ends while the upper is within reach",
         {-0.5f, 0.7f, 0},
         {0.5f, 0.75f, 0},
         up,
         {{{-0.5f, 0.5f, 0}, 0.0f}, {{0.5f, 0.5f, 0}, 0.05f}}},
        {"standing on the top face touches at its foot",
         {0, 0.7f, 0},
         {0, 1.5f, 0},
         up,
         {{{0, 0.5f, 0}, 0.0f}}},
        {"a sphere under the bottom face", {0, -0.75f, 0}, {0, -0.75f, 0}, -up, {{{0, -0.5f, 0}, 0.05f}}},
        {"a sphere off a corner",
         Vector3(1, 0.5f, 2) + outCorner * 0.25f,
         Vector3(1, 0.5f, 2) + outCorner * 0.25f,
         outCorner,
         {{{1, 0.5f, 2}, 0.05f}}},
        {"across a side edge, apart",
         edge + outEdge * 0.1f - across,
         edge + outEdge * 0.1f + across,
         outEdge,
         {{edge, -0.1f}}},
        {"across a side edge, cutting into it",
         edge - outEdge * 0.05f - across,
         edge - outEdge * 0.05f + across,
         outEdge,
         {{edge, -0.25f}}},
        {"sunk into the top face",
         {-0.6f, 0.4f, 0},
         {0.6f, 0.4f, 0},
         up,
         {{{-0.6f, 0.5f, 0}, -0.3f}, {{0.6f, 0.5f, 0}, -0.3f}}},
        {"a sphere with its centre inside, pushed out through the nearest face",
         {0.2f, 0, 1.9f},
         {0.2f, 0, 1.9f},
         {0, 0, 1},
         {{{0.2f, 0, 2}, -0.3f}}},
        {"a capsule through the box's middle, out along the shallow axis",
         {-2, 0.1f, 0.3f},
         {2, 0.1f, 0.3f},
         up,
         {{{-1, 0.5f, 0.3f}, -0.6f}, {{1, 0.5f, 0.3f}, -0.6f}}},
        {"above the top face, out of reach", {-0.6f, 0.81f, 0}, {0.6f, 0.81f, 0}, up, {}},
        {"beside a corner, out of reach",
         Vector3(1, 0.5f, 2) + outCorner * 0.31f,
         Vector3(1, 0.5f, 2) + outCorner * 0.31f + Vector3(1, 0, 0),
         outCorner,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool reversed : {false, true}) {  // the segment's direction is no part of the answer
            const BoxContacts found = reversed ? RoundedSegmentBoxContacts(c.b, c.a, kRadius, half, kReach)
                                               : RoundedSegmentBoxContacts(c.a, c.b, kRadius, half, kReach);
            const std::vector<BoxContact> list = Sorted(found);
            ASSERT_EQ(list.size(), c.contacts.size());
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_NEAR(list[i].depth, c.contacts[i].depth, 1e-5f) << "contact " << i;
                EXPECT_LT((list[i].pointOnBox - c.contacts[i].point).Magnitude(), 1e-5f) << "contact " << i;
                EXPECT_LT((list[i].normal - c.normal).Magnitude(), 1e-5f) << "contact " << i;
            }
        }
    }
}

TEST(RoundedBoxContactTest, AlongAnEdgeTheContactLiesOnThatEdge) {
    // Lying parallel to a top edge, the nearest points are a whole stretch of it; any of them will do.
    const Vector3 half(1.0f, 0.5f, 2.0f);
    const Vector3 out = Vector3(1, 1, 0).Normalized();
    const Vector3 centre = Vector3(1, 0.5f, 0) + out * kRadius;
    const BoxContacts found = RoundedSegmentBoxContacts(centre - Vector3(0, 0, 0.5f),
                                                        centre + Vector3(0, 0, 0.5f), kRadius, half, kReach);
    ASSERT_GE(found.count, 1);
    for (int i = 0; i < found.count; ++i) {
        const BoxContact& c = found.points[i];
        EXPECT_NEAR(c.depth, 0.0f, 1e-5f);
        EXPECT_LT((c.normal - out).Magnitude(), 1e-5f);
        EXPECT_NEAR(c.pointOnBox.x, 1.0f, 1e-5f);
        EXPECT_NEAR(c.pointOnBox.y, 0.5f, 1e-5f);
        EXPECT_LE(std::fabs(c.pointOnBox.z), 0.5f + 1e-5f);
    }
}

using RoundedBodyTest = PhysicsTest;

TEST_F(RoundedBodyTest, ACapsuleOrSphereDroppedOnABoxRestsOnItAtItsRadius) {
    struct Drop {
        const char* name;
        bool capsule;
        Quaternion rotation;
        Vector3 position;
        float restHeight;  // of the centre above the box's top
    };
    // The box is a 4 x 1 x 4 block whose top is at y = 1, turned 30 degrees about y so that neither frame is
    // the world's.
    const Quaternion lying = Quaternion::AngleAxis(90.0f, {0, 0, 1});
    const std::vector<Drop> drops = {
        {"a capsule lying", true, lying, {0.3f, 1.4f, -0.2f}, 0.25f},
        {"a capsule lying askew",
         true,
         Quaternion::AngleAxis(40.0f, {0, 1, 0}) * lying,
         {-0.4f, 1.4f, 0.5f},
         0.25f},
        {"a sphere", false, Quaternion::Identity(), {0.2f, 1.4f, 0.1f}, 0.25f},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        scene = &engine.CreateEmptyScene("Drops");
        Box("Block", {0, 0.5f, 0}, {4, 1, 4})
            .transform()
            .SetRotation(Quaternion::AngleAxis(30.0f, {0, 1, 0}));
        GameObject& body = Object("Body", d.position);
        body.transform().SetRotation(d.rotation);
        if (d.capsule) {
            CapsuleCollider& capsule = body.AddComponent<CapsuleCollider>();
            capsule.radius = 0.25f;
            capsule.height = 1.2f;
        } else {
            body.AddComponent<SphereCollider>().radius = 0.25f;
        }
        Rigidbody& rigid = body.AddComponent<Rigidbody>();
        float lowest = 10.0f;
        for (int i = 0; i < 200; ++i) {
            Steps(1);
            lowest = std::min(lowest, body.transform().Position().y);
        }
        const Vector3 p = body.transform().Position();
        EXPECT_NEAR(p.y, 1.0f + d.restHeight, 0.01f);
        // On landing it sinks no deeper than one step of its fall (1.7 m/s after 0.15 m) before it is pushed
        // out.
        EXPECT_GT(lowest, 1.0f + d.restHeight - 0.04f);
        EXPECT_LT(std::fabs(p.x), 1.5f);  // and stayed on the block
        EXPECT_LT(std::fabs(p.z), 1.5f);
        EXPECT_TRUE(rigid.IsSleeping());
        if (d.capsule) {  // still lying flat: its axis horizontal
            const Vector3 axis = body.transform().Rotation() * Vector3(0, 1, 0);
            EXPECT_LT(std::fabs(axis.y), 0.01f);
        }
    }
}

TEST_F(RoundedBodyTest, ARagdollOfCapsulesPushedOverLiesOnTheStreetAndRests) {
    // A figure of eleven bones (a box pelvis, capsule limbs and spine, a sphere head) standing on the ground,
    // each bone's origin at its joint with the bone above.
    struct Bone {
        const char* name;
        int parent;
        Vector3 local;  // origin, from the parent's
        int shape;      // 0 box, 1 capsule, 2 sphere
        float radius, height;
        Vector3 centre;
        float mass;
    };
    const std::vector<Bone> figure = {
        {"Pelvis", -1, {0, 1.05f, 0}, 0, 0.09f, 0.2f, {0, 0, 0}, 10},
        {"Spine", 0, {0, 0.1f, 0}, 1, 0.12f, 0.5f, {0, 0.25f, 0}, 10},
        {"Head", 1, {0, 0.5f, 0}, 2, 0.11f, 0, {0, 0.12f, 0}, 4},
        {"UpperLegL", 0, {-0.1f, -0.1f, 0}, 1, 0.07f, 0.45f, {0, -0.22f, 0}, 6},
        {"UpperLegR", 0, {0.1f, -0.1f, 0}, 1, 0.07f, 0.45f, {0, -0.22f, 0}, 6},
        {"LowerLegL", 3, {0, -0.45f, 0}, 1, 0.06f, 0.45f, {0, -0.22f, 0}, 4},
        {"LowerLegR", 4, {0, -0.45f, 0}, 1, 0.06f, 0.45f, {0, -0.22f, 0}, 4},
        {"UpperArmL", 1, {-0.2f, 0.45f, 0}, 1, 0.05f, 0.3f, {0, -0.15f, 0}, 2},
        {"UpperArmR", 1, {0.2f, 0.45f, 0}, 1, 0.05f, 0.3f, {0, -0.15f, 0}, 2},
        {"LowerArmL", 7, {0, -0.3f, 0}, 1, 0.045f, 0.3f, {0, -0.15f, 0}, 1.5f},
        {"LowerArmR", 8, {0, -0.3f, 0}, 1, 0.045f, 0.3f, {0, -0.15f, 0}, 1.5f},
    };
    Ground();
    std::vector<GameObject*> objects;
    std::vector<Rigidbody*> bodies;
    for (const Bone& b : figure) {
        Transform* parent = b.parent < 0 ? nullptr : &objects[b.parent]->transform();
        GameObject& go = Object(b.name, b.local, parent);
        if (b.shape == 0) {
            BoxCollider& box = go.AddComponent<BoxCollider>();
            box.size = {0.3f, b.height, 0.18f};
            box.center = b.centre;
        } else if (b.shape == 1) {
            CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
            capsule.radius = b.radius;
            capsule.height = b.height;
            capsule.center = b.centre;
        } else {
            SphereCollider& sphere = go.AddComponent<SphereCollider>();
            sphere.radius = b.radius;
            sphere.center = b.centre;
        }
        Rigidbody& body = go.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.mass = b.mass;
        objects.push_back(&go);
        bodies.push_back(&body);
    }
    std::vector<CharacterJoint*> joints;
    for (size_t i = 1; i < figure.size(); ++i) {
        CharacterJoint& joint = objects[i]->AddComponent<CharacterJoint>();
        joint.connectedBody = bodies[figure[i].parent];
        joint.connectedAnchor = figure[i].local;
        joint.lowTwistLimit.limit = -30;
        joint.highTwistLimit.limit = 30;
        joint.swing1Limit.limit = 40;
        joint.swing2Limit.limit = 40;
        joints.push_back(&joint);
    }
    Steps(2);
    for (Rigidbody* b : bodies) b->SetKinematic(false);
    bodies[1]->AddForce({0, 0, 40}, ForceMode::Impulse);  // shot in the chest: it falls backwards
    int restingFrom = -1;
    for (int step = 0; step < 500; ++step) {
        Steps(1);
        for (size_t i = 0; i < figure.size(); ++i) {
            // No bone sinks into the street by more than a step of a forearm's whip (4 m/s) before it is
            // pushed out.
            ASSERT_GT(bodies[i]->WorldCenterOfMass().y, figure[i].radius - 0.08f)
                << figure[i].name << " at step " << step;
        }
        const bool resting =
            std::all_of(bodies.begin(), bodies.end(), [](Rigidbody* b) { return b->IsSleeping(); });
        if (resting && restingFrom < 0) restingFrom = step;
        if (!resting) restingFrom = -1;
    }
    EXPECT_GE(restingFrom, 0) << "still moving after 10 s";
    for (size_t i = 0; i < figure.size(); ++i) {
        const float y = bodies[i]->WorldCenterOfMass().y;
        EXPECT_GT(y, figure[i].radius - 0.02f) << figure[i].name;  // on the street, not in it
        EXPECT_LT(y, 0.45f) << figure[i].name;                     // lying down
    }
    for (CharacterJoint* j : joints) {
        const Vector3 anchor = j->transform().TransformPoint(j->anchor);
        const Vector3 connected = j->connectedBody->transform().TransformPoint(j->connectedAnchor);
        EXPECT_LT(Vector3::Distance(anchor, connected), 0.03f) << j->Name();
    }
}

}  // namespace
}  // namespace ks::test
