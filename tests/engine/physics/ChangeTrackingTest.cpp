// What queries and steps see when only some things moved: the world reads again only what changed, so
// these go after the changes it could miss (a parent's move, a re-parenting, a body's own write-back, a
// record whose slot was reused) and after the bookkeeping of removals (ignored pairs, joints).
#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

// Frames of the engine without the physics system, so that a new frame brings no step: queries alone sync.
class ChangeTrackingTest : public PhysicsTest {
protected:
    ChangeTrackingTest() { engine.RemoveSystem(&system); }
    ~ChangeTrackingTest() override { engine.AddSystem(&system); }

    // The collider a ray along +z at this height and x meets, or nullptr.
    Collider* HitAt(float x, float y) {
        RaycastHit hit;
        return World().Raycast(Ray({x, y, -10}, Vector3::Forward()), hit) ? hit.collider : nullptr;
    }
};

TEST_F(ChangeTrackingTest, TheFirstQueryOfAFrameSeesEveryKindOfMoveMadeSinceTheLastSync) {
    struct Case {
        const char* name;
        void (*move)(Transform& box, Transform& holder, Transform& elsewhere);
    };
    const Case cases[] = {
        {"its own position",
         [](Transform& box, Transform&, Transform&) {
             box.SetPosition({5, 0, 0});
         }},
        {"its parent's local position",
         [](Transform&, Transform& holder, Transform&) {
             holder.SetLocalPosition({5, 0, 0});
         }},
        {"its parent's turn about z",
         [](Transform&, Transform& holder, Transform&) {
             holder.Rotate({0, 0, 90});
         }},
        {"a new parent, local values kept",
         [](Transform& box, Transform&, Transform& elsewhere) { box.SetParent(&elsewhere, false); }},
        {"its grandparent through a scale",
         [](Transform&, Transform& holder, Transform&) {
             holder.SetLocalScale({1, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene(c.name);
        Transform& holder = Object("Holder").transform();
        Transform& elsewhere = Object("Elsewhere", {5, 0, 0}).transform();
        Collider& box = Box("Box", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, &holder);
        if (std::string(c.name) == "its grandparent through a scale") holder.SetLocalScale({4, 4, 4});
        Steps(1);
        engine.Frame();
        const float x = std::string(c.name) == "its parent's turn about z" ? 0.0f : 5.0f;
        const float y = std::string(c.name) == "its grandparent through a scale" ? 0.4f : 0.0f;
        ASSERT_EQ(HitAt(0, y), &box);
        c.move(box.transform(), holder, elsewhere);
        EXPECT_EQ(HitAt(0, y), &box) << "a later query of the same frame keeps the frame's poses";
        engine.Frame();
        if (std::string(c.name) == "its grandparent through a scale") {
            EXPECT_EQ(HitAt(0, 0.4f), nullptr) << "shrunk back to 0.5 m, it no longer reaches 0.4 m up";
        } else if (std::string(c.name) == "its parent's turn about z") {
            // A cube turned about its own centre still blocks the ray: the sync took the turn without harm.
            EXPECT_EQ(HitAt(x, y), &box);
        } else {
            EXPECT_EQ(HitAt(0, 0), nullptr);
            EXPECT_EQ(HitAt(x, 0), &box);
        }
    }
}

TEST_F(ChangeTrackingTest, AColliderJoiningLaterInAFrameIsBuiltWhereItIsAndTheRestKeepTheFramesPoses) {
    // A pooled bullet taken out mid-frame: the next query builds it, and reads nothing else again.
    BoxCollider& box = Box("Box", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    BoxCollider& spare = Box("Spare", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody& spareBody = spare.gameObject().AddComponent<Rigidbody>();
    spareBody.isKinematic = true;
    spare.gameObject().SetActive(false);
    engine.Frame();
    ASSERT_EQ(HitAt(0, 0), &box);
    box.transform().SetPosition({5, 0, 0});
    spare.transform().SetPosition({-5, 0, 0});
    spare.gameObject().SetActive(true);
    EXPECT_EQ(HitAt(-5, 0), &spare) << "built at its pose now";
    EXPECT_EQ(HitAt(0, 0), &box) << "still where the frame's first query saw it";
    EXPECT_EQ(HitAt(5, 0), nullptr);
    engine.Frame();
    EXPECT_EQ(HitAt(5, 0), &box);
    EXPECT_EQ(HitAt(0, 0), nullptr);
    EXPECT_EQ(HitAt(-5, 0), &spare);
}

TEST_F(ChangeTrackingTest, AKinematicBodyBelowAFallingOneIsWhereItsParentTookItAtTheNextFramesQuery) {
    Rigidbody& faller = Object("Faller", {0, 10, 0}).AddComponent<Rigidbody>();
    Sphere("Ball", Vector3::Zero(), 0.2f, &faller.transform());
    GameObject& rider = Object("Rider", {3, 0, 0}, &faller.transform());
    BoxCollider& riderBox = rider.AddComponent<BoxCollider>();
    rider.AddComponent<Rigidbody>().isKinematic = true;
    Steps(30);  // 0.6 s of falling: about 1.8 m
    engine.Frame();
    const float y = rider.transform().Position().y;
    ASSERT_LT(y, 8.5f);
    EXPECT_EQ(HitAt(3, y), &riderBox) << "the rider's collider moved with the pose written back";
    EXPECT_EQ(HitAt(3, 10), nullptr);
}

TEST_F(ChangeTrackingTest, ABodyBelowAStillBodySeesAMoveBetweenThemOrAboveBoth) {
    // Bodies nested in one hierarchy, as a ragdoll's bones are: a move between them, above both or of the
    // upper one reaches the lower one's collider, whichever way the upper one moves.
    const char* moved[] = {"Link", "Root", "Upper"};
    for (bool kinematic : {true, false}) {
        for (const char* name : moved) {
            SCOPED_TRACE(std::string(name) + (kinematic ? ", kinematic" : ", dynamic"));
            scene = &engine.CreateEmptyScene(name);
            GameObject& root = Object("Root");
            GameObject& upper = Object("Upper", {}, &root.transform());
            GameObject& link = Object("Link", {0, 2, 0}, &upper.transform());
            GameObject& lower = Object("Lower", {}, &link.transform());
            for (GameObject* bone : {&upper, &lower}) {  // the upper one first: its sync comes first
                Rigidbody& body = bone->AddComponent<Rigidbody>();
                body.isKinematic = kinematic;
                body.useGravity = false;
                bone->AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
            }
            Collider* lowerBox = lower.GetComponent<BoxCollider>();
            Steps(1);
            engine.Frame();
            ASSERT_EQ(HitAt(0, 2), lowerBox);
            Transform& t = scene->Find(name)->transform();
            t.SetLocalPosition(t.LocalPosition() + Vector3(5, 0, 0));
            engine.Frame();
            EXPECT_EQ(HitAt(5, 2), lowerBox);
            EXPECT_EQ(HitAt(0, 2), nullptr);
        }
    }
}

TEST_F(ChangeTrackingTest, AKinematicBoneAFewTransformsBelowAMovedBoneIsWhereItsTransformIs) {
    // A bone below a bone that moved in the same sync takes its pose from that bone's, through the
    // transforms between them (turned and scaled here, so a wrong composition shows); a bone whose link to
    // the bone above went stale (a transform between them moved elsewhere) still ends where it is.
    struct Case {
        const char* name;
        bool linkLeaves;  // the link moves under the root, keeping its local values
        Vector3 lowerAt;  // where the lower bone then is
    };
    const Case cases[] = {
        {"the upper bone turns and moves", false, {1, 0, 0}},  // (5, 0, 0) + turned (0, 2 * 2, 0)
        {"the link leaves the upper bone", true, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene(c.name);
        GameObject& root = Object("Root");
        GameObject& upper = Object("Upper", {}, &root.transform());
        upper.transform().SetLocalScale({2, 2, 2});
        GameObject& link = Object("Link", {0, 1, 0}, &upper.transform());
        GameObject& lower = Object("Lower", {}, &link.transform());
        for (GameObject* bone : {&upper, &lower}) {
            Rigidbody& body = bone->AddComponent<Rigidbody>();
            body.isKinematic = true;
            bone->AddComponent<BoxCollider>().size = {0.25f, 0.25f, 0.25f};
        }
        Collider* lowerBox = lower.GetComponent<BoxCollider>();
        Steps(1);
        engine.Frame();
        ASSERT_EQ(HitAt(0, 2), lowerBox);
        upper.transform().SetLocalPosition({5, 0, 0});
        upper.transform().SetLocalRotation(Quaternion::Euler({0, 0, 90}));
        link.transform().SetLocalPosition({0, 2, 0});
        if (c.linkLeaves) link.transform().SetParent(&root.transform(), false);
        Steps(1);
        engine.Frame();
        const Vector3 at = lower.transform().Position();
        ASSERT_NEAR(Vector3::Distance(at, c.lowerAt), 0.0f, 1e-4f);
        EXPECT_EQ(HitAt(at.x, at.y), lowerBox);
    }
}

TEST_F(ChangeTrackingTest, NothingMovedMeansTheSamePosesFrameAfterFrame) {
    Rigidbody& body = Object("Body", {0, 0, 0}).AddComponent<Rigidbody>();
    body.isKinematic = true;
    BoxCollider& box = body.gameObject().AddComponent<BoxCollider>();
    BoxCollider& wall = Box("Wall", {3, 0, 0});
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        Steps(1);
        engine.Frame();
        EXPECT_EQ(HitAt(0, 0), &box);
        EXPECT_EQ(HitAt(3, 0), &wall);
    }
}

TEST_F(ChangeTrackingTest, AColliderFieldEditedByHandIsTakenAtTheNextStepWhereverTheColliderRests) {
    // The world skips colliders whose transform and fields are as it last saw them; a size, radius, height
    // or centre edited on a collider that nothing moves must still reach the next step: standing alone, on
    // a still kinematic body, or on a dynamic body at rest.
    enum Holder { kStatic, kStillKinematic, kResting };
    struct Case {
        const char* name;
        Holder holder;
        ShapeKind kind;
        bool trigger;
        void (*edit)(Collider& c);
        Vector3 hitAfter, missAfter;  // ray starts (x, y) that meet / miss it after the step
    };
    const auto grow = [](Collider& c) {
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) box->size = {5, 1, 1};
        if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) sphere->radius = 2.5f;
        if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) capsule->height = 5.0f;
    };
    const auto shrink = [](Collider& c) {
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) box->size = {0.2f, 0.2f, 0.2f};
        if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) sphere->radius = 0.1f;
    };
    const auto shift = [](Collider& c) { c.center = {3, 0, 0}; };
    const Case cases[] = {
        {"a standing box grown", kStatic, ShapeKind::Box, false, grow, {2, 0, 0}, {3, 0, 0}},
        {"a standing box shrunk", kStatic, ShapeKind::Box, false, shrink, {0, 0, 0}, {0.3f, 0, 0}},
        {"a standing box's centre", kStatic, ShapeKind::Box, false, shift, {3, 0, 0}, {0, 0, 0}},
        {"a standing sphere grown", kStatic, ShapeKind::Sphere, false, grow, {2, 0, 0}, {0, 2.6f, 0}},
        {"a standing capsule lengthened", kStatic, ShapeKind::Capsule, false, grow, {0, 2, 0}, {0, 2.6f, 0}},
        {"a standing trigger grown", kStatic, ShapeKind::Sphere, true, grow, {2, 0, 0}, {0, 2.6f, 0}},
        {"a still kinematic box grown", kStillKinematic, ShapeKind::Box, false, grow, {2, 0, 0}, {3, 0, 0}},
        {"a still kinematic box's centre",
         kStillKinematic,
         ShapeKind::Box,
         false,
         shift,
         {3, 0, 0},
         {0, 0, 0}},
        {"a still kinematic trigger grown",
         kStillKinematic,
         ShapeKind::Sphere,
         true,
         grow,
         {2, 0, 0},
         {0, 2.6f, 0}},
        {"a resting box grown", kResting, ShapeKind::Box, false, grow, {2, 0, 0}, {3, 0, 0}},
        {"a resting box shrunk", kResting, ShapeKind::Box, false, shrink, {0, 0, 0}, {0.3f, 0, 0}},
        {"a resting box's centre", kResting, ShapeKind::Box, false, shift, {3, 0, 0}, {0, 0, 0}},
        {"a resting capsule lengthened", kResting, ShapeKind::Capsule, false, grow, {0, 2, 0}, {0, 2.6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene(c.name);
        GameObject& holder = Object("Holder");
        Collider* collider = nullptr;
        if (c.kind == ShapeKind::Box) collider = &holder.AddComponent<BoxCollider>();
        if (c.kind == ShapeKind::Sphere) collider = &holder.AddComponent<SphereCollider>();
        if (c.kind == ShapeKind::Capsule) {
            CapsuleCollider& capsule = holder.AddComponent<CapsuleCollider>();
            capsule.height = 1.0f;  // a sphere of 0.5 m until lengthened
            collider = &capsule;
        }
        collider->isTrigger = c.trigger;
        if (c.holder != kStatic) {
            Rigidbody& body = holder.AddComponent<Rigidbody>();
            body.isKinematic = c.holder == kStillKinematic;
            body.useGravity = false;
        }
        Steps(30);  // 0.6 s: a still dynamic body has come to rest
        if (c.holder == kResting) {
            ASSERT_TRUE(holder.GetComponent<Rigidbody>()->IsSleeping());
        }
        engine.Frame();
        ASSERT_EQ(HitAt(0, 0), collider);
        ASSERT_EQ(HitAt(2, 0), nullptr);
        c.edit(*collider);
        Steps(1);
        EXPECT_EQ(HitAt(c.hitAfter.x, c.hitAfter.y), collider);
        EXPECT_EQ(HitAt(c.missAfter.x, c.missAfter.y), nullptr);
    }
}

TEST_F(ChangeTrackingTest, AColliderGoneBeforeItWasPlacedLeavesItsSlotToTheNextOne) {
    BoxCollider& first = Box("First", {0, 0, 0});
    first.SetEnabled(false);  // registered and unregistered before any step placed it
    BoxCollider& second = Box("Second", {2, 0, 0});
    EXPECT_EQ(World().ColliderCount(), 1);
    EXPECT_EQ(HitAt(0, 0), nullptr);
    EXPECT_EQ(HitAt(2, 0), &second);
    first.SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(HitAt(0, 0), &first);
    EXPECT_EQ(HitAt(2, 0), &second);
}

TEST_F(ChangeTrackingTest, DestroyingAColliderForgetsOnlyItsOwnIgnoredPairs) {
    BoxCollider& a = Box("A", {0, 0, 0});
    BoxCollider& b = Box("B", {0, 2, 0});
    BoxCollider& c = Box("C", {0, 4, 0});
    World().IgnoreCollision(a, b);
    World().IgnoreCollision(a, c);
    World().IgnoreCollision(b, c);
    World().IgnoreCollision(c, a, false);
    scene->DestroyImmediate(b.gameObject());
    EXPECT_FALSE(World().IsIgnoringCollision(a, c));
    World().IgnoreCollision(a, c);
    BoxCollider& d = Box("D", {0, 6, 0});
    EXPECT_TRUE(World().IsIgnoringCollision(c, a));
    EXPECT_FALSE(World().IsIgnoringCollision(a, d));
    EXPECT_FALSE(World().IsIgnoringCollision(c, d));
    scene->DestroyImmediate(a.gameObject());
    EXPECT_FALSE(World().IsIgnoringCollision(c, d));
    World().IgnoreCollision(c, d);
    EXPECT_TRUE(World().IsIgnoringCollision(d, c));
}

TEST_F(ChangeTrackingTest, RemovingABodyReleasesOnlyTheJointsOnIt) {
    Rigidbody& top = Object("Top", {0, 4, 0}).AddComponent<Rigidbody>();
    top.isKinematic = true;
    std::vector<CharacterJoint*> joints;
    Rigidbody* above = &top;
    for (int i = 0; i < 3; ++i) {
        GameObject& link = Object("Link " + std::to_string(i), {0, 3.0f - static_cast<float>(i), 0});
        link.AddComponent<SphereCollider>().radius = 0.2f;
        Rigidbody& body = link.AddComponent<Rigidbody>();
        CharacterJoint& joint = link.AddComponent<CharacterJoint>();
        joint.connectedBody = above;
        joint.connectedAnchor = {0, -1, 0};
        joints.push_back(&joint);
        above = &body;
    }
    Steps(5);
    ASSERT_EQ(World().ConnectedJointCount(), 3);
    joints[1]->GetComponent<Rigidbody>()->SetEnabled(false);  // the middle link's body goes
    EXPECT_TRUE(joints[0]->IsConnected());
    EXPECT_FALSE(joints[1]->IsConnected());
    EXPECT_FALSE(joints[2]->IsConnected()) << "its connected body is gone";
    joints[1]->GetComponent<Rigidbody>()->SetEnabled(true);
    EXPECT_TRUE(joints[1]->IsConnected());
    EXPECT_TRUE(joints[2]->IsConnected());
    Steps(50);
    EXPECT_NEAR(joints[2]->transform().Position().y, 1.0f, 0.05f) << "the chain hangs whole again";
}

}  // namespace
}  // namespace ks::test
