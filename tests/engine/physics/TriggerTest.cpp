// Trigger enter and leave callbacks, on both objects, driven by real Bullet worlds.
#include <utility>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

using Events = std::vector<std::string>;

// On a leave, takes another object out of the world: a removal that reports leaves inside a removal's.
class DeactivateOnLeave : public Component {
public:
    // Not owned; null means there is nothing left to take out.
    GameObject* other = nullptr;
    void OnTriggerExit(Collider&) override {
        // The pointer is cleared before SetActive runs, so a leave that comes back to this handler
        // during the removal finds null and does nothing.
        if (other) std::exchange(other, nullptr)->SetActive(false);
    }
};

class TriggerTest : public PhysicsTest {
protected:
    // A 1 m box on its own object with a probe, optionally a trigger and optionally with a kinematic body.
    BoxCollider& Probed(const std::string& name, const Vector3& position, bool trigger, bool body) {
        BoxCollider& box = Box(name, position);
        box.isTrigger = trigger;
        box.gameObject().AddComponent<TriggerProbe>();
        if (body) box.gameObject().AddComponent<Rigidbody>().isKinematic = true;
        return box;
    }
    // Gives the live list of the probe on the collider's object, so the object must have one, as
    // those made by Probed do.
    static const Events& Of(const Collider& c) { return c.GetComponent<TriggerProbe>()->events; }
    // Moves the object along x from `from` to `to` in 0.2 m steps, one physics step each.
    void Sweep(GameObject& mover, float from, float to) {
        // Adding 0.2f again and again drifts a little, so the small margin keeps the last
        // position: from -3 to 3 that is 31 positions. A step of 0.2 m is short against the 2 m
        // over which two 1 m boxes overlap, so no pass is skipped.
        for (float x = from; x <= to + 1e-4f; x += 0.2f) {
            mover.transform().SetPosition({x, 0, 0});
            Steps(1);
        }
    }
};

TEST_F(TriggerTest, AMoverThroughATriggerEntersAndLeavesOnce) {
    struct Case {
        const char* name;
        bool zoneTrigger, zoneBody, moverTrigger, moverBody;
        bool reports;
    };
    // A pair reports when at least one side is a trigger and at least one side has a rigid body.
    // The last two rows each take away one of these conditions.
    const Case cases[] = {
        {"kinematic box through a static trigger", true, false, false, true, true},
        {"kinematic trigger over a static box", false, false, true, true, true},
        {"kinematic trigger through a static trigger", true, false, true, true, true},
        {"kinematic box through a kinematic trigger", true, true, false, true, true},
        {"no rigid body on either side", true, false, false, false, false},
        {"no trigger on either side", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps the objects of the previous one out of the events.
        scene = &engine.CreateEmptyScene("Triggers");
        BoxCollider& zone = Probed("Zone", Vector3::Zero(), c.zoneTrigger, c.zoneBody);
        BoxCollider& mover = Probed("Mover", {-3, 0, 0}, c.moverTrigger, c.moverBody);
        Sweep(mover.gameObject(), -3.0f, 3.0f);
        EXPECT_EQ(Of(zone), c.reports ? (Events{"enter Mover", "exit Mover"}) : Events{});
        EXPECT_EQ(Of(mover), c.reports ? (Events{"enter Zone", "exit Zone"}) : Events{});
    }
}

TEST_F(TriggerTest, DeactivatingInsideReportsALeaveAtOnce) {
    BoxCollider& zone = Probed("Zone", Vector3::Zero(), true, false);
    BoxCollider& mover = Probed("Mover", {0.3f, 0, 0}, false, true);
    Steps(1);
    ASSERT_EQ(Of(zone), (Events{"enter Mover"}));
    // The exit is expected from within this call, as the checks come before any further step.
    mover.gameObject().SetActive(false);
    EXPECT_EQ(Of(zone), (Events{"enter Mover", "exit Mover"}));
    EXPECT_EQ(Of(mover), (Events{"enter Zone"}));  // an inactive object gets no callbacks
    Steps(3);
    EXPECT_EQ(Of(zone).size(), 2u);
    // Leaving the world ended the pair, so coming back at the same place counts as a new enter for
    // both objects, reported by the next step.
    mover.gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(Of(zone), (Events{"enter Mover", "exit Mover", "enter Mover"}));
    EXPECT_EQ(Of(mover), (Events{"enter Zone", "enter Zone"}));
}

TEST_F(TriggerTest, DisablingEitherColliderReportsALeaveToBothObjects) {
    for (bool disableZone : {false, true}) {
        SCOPED_TRACE(disableZone ? "zone disabled" : "mover disabled");
        scene = &engine.CreateEmptyScene("Triggers");
        BoxCollider& zone = Probed("Zone", Vector3::Zero(), true, false);
        BoxCollider& mover = Probed("Mover", {0.3f, 0, 0}, false, true);
        Steps(1);
        (disableZone ? static_cast<Collider&>(zone) : mover).SetEnabled(false);
        // Only a collider was switched off and both objects are still active, so both hear the
        // exit, unlike when the whole object is deactivated.
        EXPECT_EQ(Of(zone), (Events{"enter Mover", "exit Mover"}));
        EXPECT_EQ(Of(mover), (Events{"enter Zone", "exit Zone"}));
        Steps(2);
        EXPECT_EQ(Of(zone).size(), 2u);
    }
}

TEST_F(TriggerTest, ALeaveThatTakesAnotherObjectOutReportsEveryLeaveOfBoth) {
    // Two zones, each with a mover inside two triggers; the first mover's leaves take the second mover out.
    BoxCollider& zoneA = Probed("Zone A", Vector3::Zero(), true, false);
    // Overlaps Zone A as well, but neither has a body, so the two zones do not report each other.
    BoxCollider& zoneA2 = Probed("Zone A2", {0.2f, 0, 0}, true, false);
    BoxCollider& zoneB = Probed("Zone B", {10, 0, 0}, true, false);
    BoxCollider& zoneB2 = Probed("Zone B2", {10.2f, 0, 0}, true, false);
    BoxCollider& first = Probed("First", {0.3f, 0, 0}, false, true);
    BoxCollider& second = Probed("Second", {10.3f, 0, 0}, false, true);
    zoneA.gameObject().AddComponent<DeactivateOnLeave>().other = &second.gameObject();
    Steps(1);
    // Removing First reports its exit to Zone A, whose handler then deactivates Second. Second's
    // leaves are thus reported inside First's removal, which may still owe Zone A2 its exit;
    // neither removal may lose or repeat the other's events.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Of(zoneA), (Events{"enter First", "exit First"}));
    EXPECT_EQ(Of(zoneA2), (Events{"enter First", "exit First"})) << "the outer removal's leaves all arrive";
    EXPECT_EQ(Of(zoneB), (Events{"enter Second", "exit Second"}));
    EXPECT_EQ(Of(zoneB2), (Events{"enter Second", "exit Second"}));
}

TEST_F(TriggerTest, DestroyingInsideReportsALeave) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy at the end of the frame");
        scene = &engine.CreateEmptyScene("Triggers");
        BoxCollider& zone = Probed("Zone", Vector3::Zero(), true, false);
        BoxCollider& mover = Probed("Mover", {0.3f, 0, 0}, false, true);
        Steps(1);
        if (immediate) {
            DestroyImmediate(mover.gameObject());
        } else {
            Destroy(mover.gameObject());
            // Destroy waits for the end of the frame, so a frame has to run before the leave can
            // be seen.
            engine.Frame();
        }
        // Only the zone's log is read, since the mover's probe is gone along with its object.
        EXPECT_EQ(Of(zone), (Events{"enter Mover", "exit Mover"}));
        Steps(2);
        EXPECT_EQ(Of(zone).size(), 2u);
    }
}

TEST_F(TriggerTest, EntersInOneStepComeInRegistrationOrder) {
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A registered first" : "B registered first");
        scene = &engine.CreateEmptyScene("Triggers");
        BoxCollider& zone = Probed("Zone", Vector3::Zero(), true, false);
        const char* first = aFirst ? "A" : "B";
        const char* second = aFirst ? "B" : "A";
        // The first box is placed at x = 0.2 and the second at -0.2 whichever name they carry, so
        // swapping the names shows that the order does not come from them. The two boxes overlap
        // each other, but neither is a trigger, so that pair is silent.
        Probed(first, {0.2f, 0, 0}, false, true);
        Probed(second, {-0.2f, 0, 0}, false, true);
        Steps(1);
        EXPECT_EQ(Of(zone), (Events{std::string("enter ") + first, std::string("enter ") + second}));
    }
}

TEST_F(TriggerTest, AnIgnoredPairReportsNothingUntilRestored) {
    BoxCollider& zone = Probed("Zone", Vector3::Zero(), true, false);
    BoxCollider& mover = Probed("Mover", {0.3f, 0, 0}, false, true);
    Physics::IgnoreCollision(zone, mover);
    // Asked with the two colliders swapped, since ignoring holds for the pair and not for one
    // direction.
    EXPECT_TRUE(Physics::GetIgnoreCollision(mover, zone));
    Steps(3);
    EXPECT_TRUE(Of(zone).empty());
    // The mover has been inside the zone all along, so the restored pair is entered at the next
    // step without any movement.
    Physics::IgnoreCollision(zone, mover, false);
    Steps(1);
    EXPECT_EQ(Of(zone), (Events{"enter Mover"}));
}

TEST_F(TriggerTest, AChildTriggerMovesWithItsBodyAndIgnoresItsOwnBody) {
    GameObject& car = Object("Car", {-4, 0, 0});
    car.AddComponent<BoxCollider>();
    car.AddComponent<Rigidbody>().isKinematic = true;
    // Placed relative to the car, the sphere begins 0.4 m ahead of the car's centre while the
    // car's box ends at 0.5 m. The two overlap, yet no enter for the car may appear.
    SphereCollider& sensor = Sphere("Sensor", {0.8f, 0, 0}, 0.4f, &car.transform());
    sensor.isTrigger = true;
    TriggerProbe& probe = sensor.gameObject().AddComponent<TriggerProbe>();
    Box("Wall", {0, 0, 0});
    // Twelve moves of 0.2 m bring the car from x = -4 to -1.6. Its box then ends at -1.1, short of
    // the wall's face at -0.5, so the sensor alone reaches the wall.
    for (int i = 0; i < 12; ++i) {
        car.transform().Translate({0.2f, 0, 0}, Space::World);
        Steps(1);
    }
    // The sensor reaches the wall at car x = -1.9; the car's own box never counts.
    EXPECT_EQ(probe.events, (Events{"enter Wall"}));
}

TEST_F(TriggerTest, AFallingBodyPassesThroughATriggerOnce) {
    BoxCollider& board = Probed("Board", Vector3::Zero(), true, false);
    // Thin, but the ball falls only about 0.15 m per step when it arrives, against roughly 0.7 m
    // of overlap, so several steps find it inside.
    board.size = {4, 0.3f, 4};
    SphereCollider& ball = Sphere("Ball", {0, 3, 0}, 0.2f);
    ball.gameObject().AddComponent<Rigidbody>();
    // Two seconds of free fall cover about 19.6 m, which takes the ball far below the board. As a
    // trigger the board does not hold it up.
    Steps(100);
    EXPECT_EQ(Of(board), (Events{"enter Ball", "exit Ball"}));
    EXPECT_LT(ball.transform().Position().y, -5.0f);
}

}  // namespace
}  // namespace ks::test
