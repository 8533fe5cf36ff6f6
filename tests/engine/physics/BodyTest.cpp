// Rigid bodies: write-back, kinematic following, switching modes, forces, compound bodies, ignored pairs.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

using BodyTest = PhysicsTest;

// Builds small scenes of boxes, spheres and capsules, advances them by whole steps and compares
// transforms, velocities and raycasts with values worked out by hand. The cases share the
// fixture's `scene` pointer and engine; a test that runs several cases points `scene` at a new
// empty scene before it creates anything. Changes made between steps, such as a moved transform or
// an edited field, must be picked up by the following step or call, so the order of edit, step and
// check is part of what is tested. A step lasts 0.02 s, so 50 steps are one second.
TEST_F(BodyTest, ADynamicBodyFallsAndRestsOnTheGroundUnlessThePairIsIgnored) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored pair" : "colliding pair");
        scene = &engine.CreateEmptyScene("Bodies");
        BoxCollider& ground = Ground();
        SphereCollider& ball = Sphere("Ball", {0, 2, 0}, 0.5f);
        ball.gameObject().AddComponent<Rigidbody>();
        if (ignored) Physics::IgnoreCollision(ball, ground);
        // Three seconds: long enough to settle at the ball's radius of 0.5 above the ground, while
        // under Earth's gravity an unhindered fall covers more than 40 m, far past the -10 bound.
        Steps(150);
        const float y = ball.transform().Position().y;
        if (ignored)
            EXPECT_LT(y, -10.0f);
        else
            EXPECT_NEAR(y, 0.5f, 0.05f);
    }
}

TEST_F(BodyTest, ABodyRestsOnlyOnceItsEnergyStaysUnderItsSleepThresholdForFourTenthsOfASecond) {
    // A ball of radius 0.5 m (I/m = 0.1 m^2) drifting or spinning with no gravity and no drag: it rests
    // only where its speed is below sqrt(2 x threshold) and its spin carries less than the threshold
    // (w^2 x 0.1 / 2), and then after 0.4 s, not before; a threshold edited at run time counts.
    struct Case {
        const char* name;
        // A negative editedTo means the threshold is left alone.
        float threshold, editedTo;
        Vector3 velocity, spin;
        bool sleepsAt03s, sleepsAt05s, sleepsAt3s;
    };
    // 0.5 m/s carries 0.5^2 / 2 = 0.125 J/kg, which lies between the two thresholds used, 0.005
    // and 0.32, so the threshold alone decides whether the drift rests.
    const Vector3 drift{0.5f, 0, 0};
    const Vector3 still{};
    const Case cases[] = {
        {"the default rests only what is nearly still", 0.005f, -1, drift, still, false, false, false},
        {"a ragdoll's rests below 0.8 m/s", 0.32f, -1, drift, still, false, true, true},
        {"raised while it drifts", 0.005f, 0.32f, drift, still, false, true, true},
        // 0.25 rad/s carries 0.003 J/kg, under the default; 0.4 rad/s carries 0.008, over it.
        {"a slow spin is nearly still", 0.005f, -1, still, {0, 0.25f, 0}, false, true, true},
        {"a faster spin is not", 0.005f, -1, still, {0, 0.4f, 0}, false, false, false},
        {"nor a drift with a slow spin", 0.005f, -1, drift, {0, 0.25f, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Sleep");
        SphereCollider& ball = Sphere("Ball", {0, 5, 0}, 0.5f);
        Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
        body.useGravity = false;
        // Drag would slow the spin during the 3 s. At the default threshold the limit is sqrt(2 x
        // 0.005 / 0.1) = 0.316 rad/s, so a decaying 0.4 rad/s could slip under it and spoil that
        // case.
        body.angularDrag = 0.0f;
        body.sleepThreshold = c.threshold;
        // The body is stepped once with its first threshold, so the edit below reaches a body that
        // is already being simulated.
        Steps(1);
        body.SetVelocity(c.velocity);
        body.SetAngularVelocity(c.spin);
        if (c.editedTo >= 0) body.sleepThreshold = c.editedTo;
        // Even counting the motionless step above, this is 0.32 s, still short of 0.4 s; the ten
        // steps that follow bring it to 0.52 s, past it.
        Steps(15);
        EXPECT_EQ(body.IsSleeping(), c.sleepsAt03s);
        Steps(10);
        EXPECT_EQ(body.IsSleeping(), c.sleepsAt05s);
        Steps(125);
        EXPECT_EQ(body.IsSleeping(), c.sleepsAt3s);
    }
}

TEST_F(BodyTest, IgnoringAPairMidContactLetsTheBodyDrop) {
    BoxCollider& ground = Ground();
    BoxCollider& crate = Box("Crate", {0, 0.5f, 0});
    crate.gameObject().AddComponent<Rigidbody>();
    // One second is longer than the 0.4 s a still body needs to fall asleep, so ignoring the pair
    // has to work on a crate that may no longer be awake.
    Steps(50);
    ASSERT_NEAR(crate.transform().Position().y, 0.5f, 0.05f);
    Physics::IgnoreCollision(crate, ground);
    Steps(50);
    // A free fall of one second covers nearly 5 m; a crate still held by the old contact would
    // stay at 0.5.
    EXPECT_LT(crate.transform().Position().y, -1.0f);
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    BoxCollider& pusher = Box("Pusher", {-3, 0.5f, 0});
    Rigidbody& pusherBody = pusher.gameObject().AddComponent<Rigidbody>();
    pusherBody.isKinematic = true;
    BoxCollider& crate = Box("Crate", {0, 0.5f, 0});
    crate.gameObject().AddComponent<Rigidbody>();
    Steps(10);
    // 60 moves of 0.05 m take the pusher from x = -3 to 0. Each move is followed by its own step,
    // so the body sees a steady speed rather than one jump.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().Translate({0.05f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_TRUE(ApproxEqual(pusher.transform().Position(), {0, 0.5f, 0}, 1e-4f));  // never moved by contacts
    // With the pusher's centre at 0 its front face is at 0.5, so a crate 1 m wide must have its
    // centre near 1 or beyond; 0.9 leaves room for slight overlap.
    EXPECT_GT(crate.transform().Position().x, 0.9f);
    EXPECT_NEAR(pusherBody.Velocity().x, 2.5f, 0.05f);  // 0.05 m per 0.02 s step
}

TEST_F(BodyTest, ATeleportedKinematicBodyTakesNoSpeedFromTheJump) {
    struct Case {
        const char* name;
        bool teleport;
        float speed;  // after a 2 m jump in one 0.02 s step
    };
    // 2 m in 0.02 s is 100 m/s for a plain move; a teleport covers the same distance and must
    // report none.
    const Case cases[] = {{"moved by its transform", false, 100.0f}, {"teleported", true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Jumps");
        BoxCollider& box = Box("Lift", {0, 0, 0});
        Rigidbody& body = box.gameObject().AddComponent<Rigidbody>();
        body.isKinematic = true;
        // This step settles the body at the origin, the pose from which the jump is then measured.
        Steps(1);
        if (c.teleport)
            body.Teleport({2, 0, 0});
        else
            box.transform().SetPosition({2, 0, 0});
        Steps(1);
        // Both ways end at the same place, so only the speed tells them apart.
        EXPECT_TRUE(ApproxEqual(box.transform().Position(), {2, 0, 0}));
        EXPECT_NEAR(body.Velocity().x, c.speed, 1e-2f);
    }
}

TEST_F(BodyTest, SwitchingToDynamicLetsAnImpulseActAtOnce) {
    SphereCollider& ball = Sphere("Ball", {0, 5, 0}, 0.25f);
    Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
    body.mass = 2.0f;
    body.SetKinematic(true);
    Steps(20);
    EXPECT_TRUE(ApproxEqual(ball.transform().Position(), {0, 5, 0}));
    body.AddForce({10, 0, 0}, ForceMode::Impulse);  // kinematic: ignored
    EXPECT_TRUE(ApproxEqual(body.Velocity(), Vector3::Zero()));

    ball.transform().SetPosition({1, 5, 0});  // moved while kinematic: the switch starts from here
    body.SetKinematic(false);
    body.AddForce({10, 0, 0}, ForceMode::Impulse);
    // 10 / 2 kg = 5 m/s, readable before any step. Had the impulse given while kinematic been kept
    // for later, this would be 10.
    EXPECT_TRUE(ApproxEqual(body.Velocity(), {5, 0, 0}, 1e-4f));
    Steps(1);
    // One step at 5 m/s adds 0.1 m to the x = 1 set while kinematic; starting from the old pose
    // would give 0.1.
    EXPECT_NEAR(ball.transform().Position().x, 1.1f, 1e-3f);
    EXPECT_LT(ball.transform().Position().y, 5.0f);

    body.SetKinematic(true);  // and back: it stops where it is
    const Vector3 stopped = ball.transform().Position();
    // At 5 m/s these ten steps would carry the ball another metre if its speed survived the
    // switch.
    Steps(10);
    EXPECT_TRUE(ApproxEqual(ball.transform().Position(), stopped));
}

TEST_F(BodyTest, TheKinematicFlagWrittenAsAFieldIsPickedUp) {
    SphereCollider& ball = Sphere("Ball", {0, 5, 0});
    Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
    body.isKinematic = true;
    Steps(5);
    // No setter runs here, so the force call below must notice the new value itself; a body still
    // treated as kinematic would ignore the push and stay at 5.
    body.isKinematic = false;
    body.AddForce({0, 20, 0}, ForceMode::VelocityChange);
    Steps(1);
    // 20 m/s over 0.02 s lifts it 0.4 m, less a few millimetres for gravity.
    EXPECT_GT(ball.transform().Position().y, 5.3f);
}

TEST_F(BodyTest, ForcesFollowTheirModes) {
    struct Case {
        const char* name;
        ForceMode mode;
        float expectedVelocity;  // after one step, with a push of 4 on a 2 kg body
    };
    // Force and Impulse divide by the mass, Force and Acceleration multiply by the step. The
    // expected speeds are therefore 0.04, 0.08, 2 and 4 m/s, all different, so no mode can pass
    // for another.
    const Case cases[] = {
        {"force over a step", ForceMode::Force, 4.0f / 2.0f * kStep},
        {"acceleration over a step", ForceMode::Acceleration, 4.0f * kStep},
        {"impulse", ForceMode::Impulse, 4.0f / 2.0f},
        {"velocity change", ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Forces");
        Rigidbody& body = Sphere("Ball", Vector3::Zero()).gameObject().AddComponent<Rigidbody>();
        body.mass = 2.0f;
        body.useGravity = false;
        body.AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedVelocity, 1e-4f);
    }
}

TEST_F(BodyTest, AnOffCentrePushTurnsTheBody) {
    Rigidbody& body = Box("Plank", Vector3::Zero(), {2, 0.2f, 0.2f}).gameObject().AddComponent<Rigidbody>();
    body.useGravity = false;
    // The lever arm along x and the push along z give a torque about y. The bounds below are
    // loose: for 1 kg the plank's inertia is about 0.34, so it turns near 3 rad/s, roughly 17
    // degrees in five steps.
    body.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_GT(std::fabs(body.AngularVelocity().y), 0.5f);
    EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-3f);  // the impulse also moves its centre
    EXPECT_GT(Quaternion::Angle(Quaternion::Identity(), body.transform().Rotation()), 1.0f);
}

TEST_F(BodyTest, ABodyTakesTheCollidersOfChildrenWithoutABody) {
    Ground();
    GameObject& root = Object("Table", {0, 3, 0});
    // The body exists before the leg does, so a collider added later below it must still join it.
    Rigidbody& body = root.AddComponent<Rigidbody>();
    Box("Leg", {0, -1, 0}, {0.2f, 1, 0.2f}, &root.transform());  // bottom 1.5 m below the root
    GameObject& lamp = Object("Lamp", {0, 1, 0}, &root.transform());
    lamp.AddComponent<Rigidbody>().useGravity = false;  // a body of its own: not part of the table
    lamp.AddComponent<SphereCollider>().radius = 0.1f;
    Steps(150);
    // The leg's bottom meets the ground at 0 when the root is 1.5 above it.
    EXPECT_NEAR(root.transform().Position().y, 1.5f, 0.05f);
    EXPECT_NEAR(lamp.transform().Position().y, 4.0f, 1e-3f);  // its parent's fall does not drag it along
    EXPECT_NEAR(body.WorldCenterOfMass().y, 0.5f, 0.05f);     // the leg's centre: the root has no collider
}

TEST_F(BodyTest, ABodyAddedAfterItsColliderTakesItOverAndDisablingItLeavesItStatic) {
    SphereCollider& ball = Sphere("Ball", {0, 5, 0});
    Steps(5);
    Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
    // Checked without a step in between: the link must change as soon as the body is added, and
    // again as soon as it is disabled below.
    EXPECT_EQ(ball.attachedRigidbody(), &body);
    Steps(10);
    const float fallen = ball.transform().Position().y;
    EXPECT_LT(fallen, 4.9f);
    body.SetEnabled(false);
    EXPECT_EQ(ball.attachedRigidbody(), nullptr);
    Steps(10);
    // Compared exactly, since nothing may write to the transform once the body is disabled.
    EXPECT_EQ(ball.transform().Position().y, fallen);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));  // still there, as a static collider
}

TEST_F(BodyTest, AColliderReparentedUnderABodyMovesWithIt) {
    GameObject& cart = Object("Cart", {0, 0, 0});
    cart.AddComponent<Rigidbody>().isKinematic = true;
    BoxCollider& crate = Box("Crate", {5, 0, 0});
    Steps(1);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    crate.transform().SetParent(&cart.transform());
    Steps(1);
    EXPECT_EQ(crate.attachedRigidbody(), cart.GetComponent<Rigidbody>());
    // The crate sits 5 m to the side of the cart, so it should now be at (5, 0, 10), where the ray
    // below looks for it.
    cart.transform().SetPosition({0, 0, 10});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 10}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, &crate);
}

TEST_F(BodyTest, MovingADynamicBodysTransformTeleportsIt) {
    SphereCollider& ball = Sphere("Ball", {0, 5, 0});
    Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
    Steps(10);
    const float speed = body.Velocity().y;
    ball.transform().SetPosition({3, 20, 0});
    Steps(1);
    EXPECT_NEAR(ball.transform().Position().x, 3.0f, 1e-4f);
    // After 0.2 s of falling the ball moves about 0.04 m in this step, so it stays just under 20
    // instead of returning to its old path.
    EXPECT_GT(ball.transform().Position().y, 19.9f);
    // A teleport that cleared the velocity would leave only one step's worth of gravity, slower
    // than the speed before it.
    EXPECT_LT(body.Velocity().y, speed);  // the fall went on
}

TEST_F(BodyTest, ABodyRightBelowAFallingBodyIsWrittenBackWhereItFell) {
    // Both fall freely from rest, so the child drops as far as its parent; written back after its parent
    // (turned and scaled here), its transform must be where the step put it, not relative to where the
    // parent was before the step.
    SphereCollider& upper = Sphere("Upper", {0, 10, 0}, 0.25f);
    upper.transform().SetRotation(Quaternion::Euler({0, 30, 0}));
    upper.transform().SetLocalScale({2, 2, 2});
    // The parent's scale puts this ball 2 m away, so the two do not touch and both fall freely.
    SphereCollider& lower = Sphere("Lower", {1, 0, 0}, 0.25f, &upper.transform());
    upper.gameObject().AddComponent<Rigidbody>();
    lower.gameObject().AddComponent<Rigidbody>();
    const Vector3 upperFrom = upper.transform().Position(), lowerFrom = lower.transform().Position();
    const Quaternion turn = lower.transform().Rotation();
    for (int step = 1; step <= 20; ++step) {
        SCOPED_TRACE(step);
        Steps(1);
        const Vector3 drop = upper.transform().Position() - upperFrom;
        ASSERT_LT(drop.y, 0.0f);
        // The first step drops only about 4 mm, yet that is some forty times the tolerance, so
        // counting the parent's motion twice shows at once.
        EXPECT_LT(Vector3::Distance(lower.transform().Position() - lowerFrom, drop), 1e-4f);
        EXPECT_GT(Quaternion::Dot(lower.transform().Rotation(), turn), 0.99999f);
    }
}

TEST_F(BodyTest, ChangedSizesRebuildTheShape) {
    Ground();
    CapsuleCollider& capsule = Object("Player", {0, 1, 0}).AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 2.0f;
    RaycastHit hit;
    // The capsule's centre is at 1 and half its height is 1, so its top is at 2.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    capsule.height = 1.0f;  // crouching
    // Lowering the centre by half the height lost keeps the feet at 0: centre 0.5, top 1.
    capsule.center = {0, -0.5f, 0};
    // No step runs before the next ray, so the edited fields are carried over here.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
}

TEST_F(BodyTest, SameSceneBuiltTwiceSimulatesIdentically) {
    auto run = [&] {
        scene = &engine.CreateEmptyScene("Determinism");
        Ground();
        std::vector<Transform*> pile;
        for (int i = 0; i < 6; ++i) {
            // Each crate starts 0.1 m above the one below and a little to the side, so the pile
            // drops and leans: many contacts, where a difference in order would show.
            BoxCollider& box = Box("Crate", {0.1f * i, 0.6f + 1.1f * i, 0.05f * i});
            box.gameObject().AddComponent<Rigidbody>();
            pile.push_back(&box.transform());
        }
        Steps(200);
        // Positions are copied out as values because the next run replaces the scene.
        std::vector<Vector3> out;
        for (Transform* t : pile) out.push_back(t->Position());
        return out;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i], second[i]);  // bit for bit
    }
}

}  // namespace
}  // namespace ks::test
