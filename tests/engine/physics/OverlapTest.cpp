// Sphere overlaps: exactly the colliders whose surface reaches into the sphere, in registration order.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

using OverlapTest = PhysicsTest;

// Runs sphere overlaps against colliders placed at known distances and compares the names found
// with an expected list. This helper keeps the result's order and any duplicates, so one vector
// comparison checks membership, order and repetition together. The queries run both before any
// step and after a body has moved.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) names.push_back(c->Name());
    return names;
}

TEST_F(OverlapTest, FindsExactlyTheCollidersReachingWithinTheRadius) {
    // Each collider's nearest surface point to the origin, against a radius of 2.
    Box("big box, centre 3.5 m, surface 1.5 m", {3.5f, 0, 0}, {4, 4, 4});
    Sphere("sphere surface 1.9 m", {0, 0, 2.2f}, 0.3f);
    Sphere("sphere surface 2.2 m", {0, 0, -2.5f}, 0.3f);
    // The nearest corner is (1.4, 1.4, 0), and 1.4 times the root of 2 is 1.98.
    Box("box corner 1.98 m", {1.9f, 1.9f, 0}, {1, 1, 1});
    // The nearest corner is 1.7 m away on each of x and y, so a test of bounds alone would accept
    // it, yet its true distance is 2.40 m.
    Box("box corner 2.4 m, its bounds within 2 m", {-2.2f, 2.2f, 0}, {1, 1, 1});
    CapsuleCollider& lying =
        Object("lying capsule surface 1.9 m", {0, 2.3f, 0}).AddComponent<CapsuleCollider>();
    lying.radius = 0.4f;
    lying.height = 3.0f;
    // Lays the capsule along x, so its nearest point is its side, at 2.3 - 0.4 = 1.9 m.
    lying.transform().SetRotation(Quaternion::AngleAxis(90, Vector3::Forward()));
    CapsuleCollider& upright =
        Object("upright capsule surface 2.05 m", {-2.45f, 0, 0}).AddComponent<CapsuleCollider>();
    upright.radius = 0.4f;
    BoxCollider& zone = Box("trigger surface 1.5 m", {0, -2, 0}, {1, 1, 1});
    zone.isTrigger = true;
    Box("disabled, surface 0.5 m", {0, 0, -1}, {1, 1, 1}).SetEnabled(false);
    GameObject& body = Object("Body", {0, 0, 0});
    body.AddComponent<Rigidbody>().isKinematic = true;
    // The nearest point is (0, -0.5, 1.5), about 1.58 m away.
    Box("body child, surface 1.6 m", {0, -1, 2}, {1, 1, 1}, &body.transform());

    // Six of the ten remain: triggers count, while the disabled box is left out although it is
    // nearest.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 2.0f)),
              (std::vector<std::string>{"big box, centre 3.5 m, surface 1.5 m", "sphere surface 1.9 m",
                                        "box corner 1.98 m", "lying capsule surface 1.9 m",
                                        "trigger surface 1.5 m", "body child, surface 1.6 m"}));
}

TEST_F(OverlapTest, LayerMaskAndOrderHoldWhenBodiesMove) {
    std::vector<Collider*> found;
    Box("First", {0, 0, 1.4f});
    Sphere("Second", {0, 0, 0.2f}, 0.1f);
    BoxCollider& hidden = Box("Hidden", {0, 0, 0.5f});
    hidden.gameObject().SetLayer(9);
    SphereCollider& falling = Sphere("Falling", {0, 0, -0.6f}, 0.3f);
    falling.gameObject().AddComponent<Rigidbody>();

    // The mask has a bit for each layer, so this one takes every layer but 9.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::Zero(), 1.0f, found, ~(1 << 9)), 3);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"First", "Second", "Falling"}));
    Steps(50);  // the body falls away from the sphere (nothing holds it)
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 1.0f, ~(1 << 9))),
              (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 1.0f, 1 << 9)),
              (std::vector<std::string>{"Hidden"}));
    // A negative radius finds nothing; it isn't treated as 1, which would find colliders here.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), -1.0f).empty());
}

}  // namespace
}  // namespace ks::test
