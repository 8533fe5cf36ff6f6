// Ray casts and pointer picks on real Bullet worlds.
#include <limits>
#include <random>

#include "engine/physics/ShapeGeometry.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, HitsTheNearerOfTwoBoxesWhateverTheirOrder) {
    // Making the boxes in both orders shows that the answer comes from distance along the ray and
    // not from the order of creation.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near box made first" : "far box made first");
        scene = &engine.CreateEmptyScene("Rays");
        BoxCollider* nearBox = nullptr;
        if (nearFirst) nearBox = &Box("Near", {0, 0, 5});
        Box("Far", {0, 0, 10});
        if (!nearFirst) nearBox = &Box("Near", {0, 0, 5});

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
        EXPECT_EQ(hit.collider, nearBox);
        EXPECT_EQ(hit.transform, &nearBox->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        // The box is one metre deep and centred at z = 5, so its near face lies at 5 - 0.5 = 4.5.
        // The normal points back towards the ray's origin.
        EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
        EXPECT_TRUE(ApproxEqual(hit.point, {0, 0, 4.5f}));
        EXPECT_TRUE(ApproxEqual(hit.normal, Vector3::Back()));
    }
}

// The ray starts at the centre of a sphere of radius 2, whose far wall it would cross at z = 2.
// That exit does not count as a hit, so the answer is the near face of the box, at 6 - 0.5 = 5.5.
TEST_F(RaycastTest, ARayStartingInsideAColliderIgnoresIt) {
    Sphere("Shell", Vector3::Zero(), 2.0f);
    BoxCollider& beyond = Box("Beyond", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider, &beyond);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);
    // From outside the same sphere is hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider->Name(), "Shell");
    // Inside the box, looking out of it: nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 6}, Vector3::Forward(), hit));
}

TEST_F(RaycastTest, MaskedLayersAreSkipped) {
    const int ignoreRaycast = Layers::NameToLayer("Ignore Raycast");
    ASSERT_EQ(ignoreRaycast, Layers::kIgnoreRaycast);
    struct Case {
        const char* name;
        int nearLayer;
        bool nearIsTrigger;
        int mask;
        const char* expected;  // nullptr: no hit
    };
    // The near box changes layer and trigger flag from row to row while the far one keeps the
    // layer it was made with. A skipped near box therefore shows up as a hit on "Far", which tells
    // a masked layer from a ray that finds nothing at all.
    const Case cases[] = {
        {"default mask hits Default", Layers::kDefault, false, Layers::kDefaultRaycastLayers, "Near"},
        {"default mask skips Ignore Raycast", ignoreRaycast, false, Layers::kDefaultRaycastLayers, "Far"},
        {"explicit mask of one layer", 8, false, 1 << 8, "Near"},
        {"explicit mask without the near layer", 8, false, Layers::GetMask({"Default"}), "Far"},
        {"everything includes Ignore Raycast", ignoreRaycast, false, Layers::kEverything, "Near"},
        {"triggers are hit", Layers::kDefault, true, Layers::kDefaultRaycastLayers, "Near"},
        {"masked triggers are not", ignoreRaycast, true, Layers::kDefaultRaycastLayers, "Far"},
        {"empty mask hits nothing", Layers::kDefault, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Layers");
        BoxCollider& nearBox = Box("Near", {0, 0, 3});
        // Layer and trigger flag are set after the collider exists but before the first query of
        // this scene, and the query must already honour them.
        nearBox.gameObject().SetLayer(c.nearLayer);
        nearBox.isTrigger = c.nearIsTrigger;
        Box("Far", {0, 0, 8});
        RaycastHit hit;
        const bool hitSomething =
            Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, Physics::kInfinity, c.mask);
        // An assertion rather than an expectation, since hit.collider is read below whenever a hit
        // was expected.
        ASSERT_EQ(hitSomething, c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(hit.collider->Name(), c.expected);
        }
    }
}

// The direction is 20 long and the wall's near face is at 10 - 0.5 = 9.5. A limit of 9.6 reaches
// it and 9.4 does not, so both the limit and the reported distance are metres and not multiples of
// the direction. A zero direction gives no hit.
TEST_F(RaycastTest, DistancesAreInMetresWhateverTheDirectionLength) {
    Box("Wall", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), {0, 0, 20}, hit, 9.6f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), {0, 0, 20}, hit, 9.4f));
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero(), hit));
}

TEST_F(RaycastTest, DisabledAndInactiveCollidersAreNotHit) {
    BoxCollider& wall = Box("Wall", {0, 0, 5});
    RaycastHit hit;
    // Each switch below is seen by the very next query, with no step, frame or SyncTransforms
    // between them. Changes of pose differ: they wait for one of those, as
    // QueriesSeeMovesAtTheNextFrameOrAfterASync shows.
    wall.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    wall.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    wall.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
}

TEST_F(RaycastTest, CollidersFollowTheLossyScaleAndTheirCentre) {
    GameObject& parent = Object("Parent", {0, 0, 10});
    // Height and depth get different factors, so the ray along z and the one coming down would
    // expose a scale applied to the wrong axis.
    parent.transform().SetLocalScale({3, 3, 2});
    BoxCollider& box = Box("Scaled", Vector3::Zero(), Vector3::One(), &parent.transform());
    box.center = {0, 0, -1};  // local: 2 m towards the ray in world space
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);  // centre at z = 8, half depth 1
    ASSERT_TRUE(Physics::Raycast({0, 10, 8}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);  // half height 1.5
}

TEST_F(RaycastTest, AChildColliderReportsItsOwnTransformAndItsParentsBody) {
    GameObject& root = Object("Body", {0, 0, 5});
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    // The position is local to the body: world z is 5 - 1 = 4, and the near face is at 3.5. The
    // hit names the child for collider and transform, but the parent for the rigidbody, because
    // the child has none of its own.
    BoxCollider& child = Box("Plate", {0, 0, -1}, Vector3::One(), &root.transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider, &child);
    EXPECT_EQ(hit.transform, &child.transform());
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(child.attachedRigidbody(), &body);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

TEST_F(RaycastTest, QueriesSeeMovesAtTheNextFrameOrAfterASync) {
    BoxCollider& box = Box("Mover", {0, 0, 5});
    RaycastHit hit;
    // This first query puts the box into the world at z = 5, which is the pose the query after the
    // move still sees.
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    box.transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);  // same frame: the pose it had
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    box.transform().SetPosition({0, 0, 3});
    // Position and size change together and one frame must bring both across: the centre is at 3
    // and the half depth is 1.5, so the near face is at 1.5. With the old size it would be at 2.5.
    box.size = {1, 1, 3};
    engine.Frame();
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

TEST_F(RaycastTest, PickReportsTheNearestColliderTriggersIncluded) {
    BoxCollider& zone = Box("Zone", {0, 0, 4});
    // The zone's near face at 3.5 comes before the item's at 5.5, so a pick that left triggers out
    // would return the item.
    zone.isTrigger = true;
    Box("Item", {0, 0, 6});
    const std::optional<RaycastHit> hit = Physics::Pick(Ray(Vector3::Zero(), Vector3::Forward()));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &zone);
    EXPECT_FALSE(Physics::Pick(Ray(Vector3::Zero(), Vector3::Back())).has_value());
}

TEST_F(RaycastTest, ATriggerAroundAnItemTakesThePickUnlessItIgnoresRaycasts) {
    struct Case {
        const char* name;
        int slotLayer;
        const char* picked;
    };
    const Case cases[] = {
        {"a slot's trigger on Default takes the press from its item", Layers::kDefault, "Slot"},
        {"a slot's trigger on Ignore Raycast lets it through", Layers::kIgnoreRaycast, "Item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Picks");
        // Both boxes share a centre, but the slot's near face is at 5 and the item's at 5.75. The
        // ray meets the slot first, and the item can be picked only if the slot's layer is left
        // out.
        BoxCollider& slot = Box("Slot", {0, 0, 6}, {2, 2, 2});
        slot.isTrigger = true;
        slot.gameObject().SetLayer(c.slotLayer);
        Box("Item", {0, 0, 6}, {0.5f, 0.5f, 0.5f});
        const std::optional<RaycastHit> hit = Physics::Pick(Ray(Vector3::Zero(), Vector3::Forward()));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->Name(), c.picked);
    }
}

// A street's worth of boxes, spheres and capsules, some turned, some on bodies (one body of two parts),
// some on a layer the rays leave out, crossed by rays from everywhere (some from inside a shape), short
// and endless: each ray must find what a test of every shape finds, the nearest hit of a shape it does
// not start inside, on a layer of its mask.
TEST_F(RaycastTest, InACrowdEachRayFindsTheNearestOfAllTheShapes) {
    // The fixed seed makes a failing ray repeat on the same build. The exact crowd can still
    // differ between compilers and standard libraries, since neither the distribution's algorithm
    // nor the order of evaluating constructor arguments is fixed by the language.
    std::mt19937 random(7);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    auto turn = [&] {
        return Quaternion::AngleAxis(uniform(0.0f, 360.0f),
                                     Vector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).Normalized());
    };
    std::vector<Collider*> shapes;
    for (int i = 0; i < 160; ++i) {
        const std::string name = "Shape " + std::to_string(i);
        const Vector3 at(uniform(-20, 20), uniform(0, 6), uniform(-20, 20));
        Collider* shape = nullptr;
        switch (i % 3) {
            case 0:
                shape = &Box(name, at, {uniform(0.2f, 4), uniform(0.2f, 3), uniform(0.2f, 4)});
                break;
            case 1:
                shape = &Sphere(name, at, uniform(0.1f, 1.5f));
                break;
            default: {
                CapsuleCollider& capsule = Object(name, at).AddComponent<CapsuleCollider>();
                capsule.radius = uniform(0.1f, 0.6f);
                // The height may come out below twice the radius, for instance 0.2 with a radius
                // of 0.6, so capsules with no straight part are in the crowd too.
                capsule.height = uniform(0.2f, 2.5f);
                shape = &capsule;
            }
        }
        if (i % 4 != 0) shape->transform().SetRotation(turn());
        // Kinematic, so that the step below does not let gravity move the shape.
        if (i % 5 == 0) shape->gameObject().AddComponent<Rigidbody>().isKinematic = true;
        // Takes shapes 3, 10, 17 and so on up to 157, which is 23 of the 160.
        if (i % 7 == 3) shape->gameObject().SetLayer(Layers::kIgnoreRaycast);
        shapes.push_back(shape);
    }
    GameObject& pair = Object("Pair", {2, 1, 2});
    pair.AddComponent<Rigidbody>().isKinematic = true;
    // Child positions are local, so this box stands at (4, 2, 3) in the world. The scan below
    // reads world positions and needs no special case for it.
    shapes.push_back(&Box("Pair Front", {2, 1, 1}, {1, 1, 0.5f}, &pair.transform()));
    shapes.push_back(&Sphere("Pair Back", {2, 1, 3}, 0.6f, &pair.transform()));
    // Brings the finished poses into the physics world before the first ray; the scan below reads
    // the transforms directly.
    Steps(1);

    int hits = 0, fromInside = 0;
    for (int r = 0; r < 600; ++r) {
        SCOPED_TRACE("ray " + std::to_string(r));
        // Every fifth ray starts at a shape's centre.
        const Vector3 origin = r % 5 == 0
                                   ? shapes[static_cast<size_t>(r) % shapes.size()]->transform().Position()
                                   : Vector3(uniform(-25, 25), uniform(-2, 8), uniform(-25, 25));
        const Vector3 direction = Vector3(uniform(-1, 1), uniform(-0.5f, 0.5f), uniform(-1, 1)).Normalized();
        const float length = r % 2 == 0 ? Physics::kInfinity : uniform(1, 30);

        const Collider* nearest = nullptr;
        // The runner-up's distance is kept as well, to tell a clear winner from a near tie.
        float best = std::numeric_limits<float>::infinity(), second = best;
        for (const Collider* shape : shapes) {
            // No shape here is scaled or has its center field set, so unit scale is right and the
            // transform's own position and rotation can stand for the geometry's. A shape with
            // either would need them worked in.
            ShapeGeometry g = shape->ScaledGeometry(Vector3::One());
            g.center = shape->transform().Position();
            g.rotation = shape->transform().Rotation();
            // Skipped before the containment test, so fromInside counts only shapes that the ray
            // could otherwise have hit.
            if (shape->gameObject().Layer() == Layers::kIgnoreRaycast) continue;
            if (ShapeContains(g, origin)) {
                ++fromInside;
                continue;
            }
            ShapeRayHit h;
            // The cap of 1000 replaces the infinite length. Origins and shapes lie within a few
            // tens of metres of each other, so it cuts off no hit.
            if (!RaycastShape(g, origin, direction, std::min(length, 1000.0f), h)) continue;
            // The old best becomes the runner-up when a nearer hit turns up. Distances 5, 3, 4
            // leave best at 5, then 3, and second at 5, then 4.
            if (h.distance < best) {
                second = best;
                best = h.distance;
                nearest = shape;
            } else {
                second = std::min(second, h.distance);
            }
        }

        RaycastHit hit;
        // No mask is passed, so the default one applies, which leaves out Ignore Raycast just as
        // the scan does.
        const bool found = Physics::Raycast(origin, direction, hit, length);
        ASSERT_EQ(found, nearest != nullptr);
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, best, 1e-3f);
        // When two surfaces lie within a millimetre of each other along the ray, rounding may pick
        // either collider, so then only the distance is compared.
        if (second - best > 1e-3f) {
            EXPECT_EQ(hit.collider, nearest) << nearest->Name();
        }
    }
    // The crowd is dense enough for both answers, and for rays from inside shapes.
    EXPECT_GT(hits, 60);
    // Guards the test itself: if nearly all rays hit or nearly all missed, one of the two answers
    // would go almost unchecked.
    EXPECT_LT(hits, 550);
    EXPECT_GT(fromInside, 60);
}

// A plain TEST without the fixture, so no engine is made. The assertion makes sure none is
// current, and the queries must then come back empty instead of failing.
TEST(PhysicsFacade, FindsNothingWithoutAnEngine) {
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 10.0f).empty());
    EXPECT_FALSE(Physics::Pick(Ray()).has_value());
}

}  // namespace
}  // namespace ks::test
