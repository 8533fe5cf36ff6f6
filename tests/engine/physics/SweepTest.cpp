// Fast triggers: a trigger moving with a body reports what it passed through between two steps, once per
// pass, and a jump (activation, a re-enabled body, Teleport, a hand-moved dynamic body) sweeps nothing.
#include <algorithm>

#include "engine/runtime/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

using Events = std::vector<std::string>;

// Flies its object at a constant velocity, moved once per frame as a frame-stepped tween moves a bullet.
class Flight : public Component {
public:
    // In metres per second along the world axes. Update scales it by the frame time, so at 60
    // frames a second a speed of 66.7 moves the object about 1.11 m per frame.
    Vector3 velocity;
    void Update() override { transform().Translate(velocity * Time::DeltaTime(), Space::World); }
};

// Deactivates whatever enters it, as a board that sends a bullet back to its pool.
class Swallow : public Component {
public:
    // Takes the other object out of the world from inside the callback, so its removal runs while
    // the step's trigger events are still being handed out.
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

class SweepTest : public PhysicsTest {
public:  // the case tables' set-up functions reach in
    // A 5 cm sphere trigger on a kinematic body: a bullet.
    SphereCollider& Bullet(const std::string& name, const Vector3& at) {
        SphereCollider& sphere = Sphere(name, at, 0.05f);
        sphere.isTrigger = true;
        sphere.gameObject().AddComponent<Rigidbody>().isKinematic = true;
        sphere.gameObject().AddComponent<TriggerProbe>();
        return sphere;
    }
    // A 10 cm thick board across the z axis at `z`.
    BoxCollider& Board(const std::string& name, float z, float width = 2.0f) {
        // The board reaches 0.05 m to either side of z, so a bullet of radius 0.05 overlaps it
        // while its centre is within 0.1 m of z.
        BoxCollider& board = Box(name, {0, 0, z}, {width, 2.0f, 0.1f});
        board.gameObject().AddComponent<TriggerProbe>();
        return board;
    }
    // Returns the probe's own list rather than a copy, so a reference kept across steps shows
    // later events too. The object must carry a TriggerProbe, since the pointer is followed
    // unchecked.
    static const Events& Of(const Component& c) { return c.GetComponent<TriggerProbe>()->events; }
};

TEST_F(SweepTest, EveryBulletAt67MetresPerSecondIsSeenByAThinBoard) {
    // 40 bullets side by side, their starts spread over one frame's travel, so that the board falls at
    // every phase of the 0.02 s steps between the 1/60 s moves.
    constexpr int kBullets = 40;
    // About 66.7 m/s, which is 1.33 m per 0.02 s step, while bullet and board overlap along just
    // 0.2 m of the path. Looking for overlaps at the end of each step would miss most of the
    // bullets.
    constexpr float kSpeed = 1.0f / 0.015f;
    BoxCollider& board = Board("Board", 0.0f, 14.0f);
    std::vector<SphereCollider*> bullets;
    for (int i = 0; i < kBullets; ++i) {
        // Bullet 0 gets no extra distance and bullet 20 gets half a frame's travel, about 0.56 m.
        // The division by kBullets keeps the last one short of a full frame, which would repeat
        // the phase of bullet 0.
        const float phase = kSpeed / 60.0f * static_cast<float>(i) / kBullets;
        // The bullets stand 0.3 m apart from x = -6 to 5.7, too far apart to touch each other and
        // all within the 14 m board, which ends at x = 7 on either side.
        SphereCollider& b =
            Bullet("Bullet " + std::to_string(i), {-6.0f + 0.3f * static_cast<float>(i), 0, -3.0f - phase});
        b.gameObject().AddComponent<Flight>().velocity = {0, 0, kSpeed};
        bullets.push_back(&b);
    }
    // Fifteen frames carry a bullet about 16.7 m, so even the one that starts furthest back, near
    // z = -4.08, ends past z = 10.
    engine.RunFor(0.25);

    const Events& seen = Of(board);
    for (const SphereCollider* b : bullets) {
        SCOPED_TRACE(b->Name());
        ASSERT_GT(b->transform().Position().z, 10.0f) << "flew past the board";
        EXPECT_EQ(Of(*b), (Events{"enter Board", "exit Board"}));
        // The board's log mixes the events of all the bullets, so each bullet's pair is looked up
        // by name and its order compared by position in the list.
        const auto enter = std::find(seen.begin(), seen.end(), "enter " + b->Name());
        const auto exit = std::find(seen.begin(), seen.end(), "exit " + b->Name());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "enter " + b->Name()), 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "exit " + b->Name()), 1);
        EXPECT_LT(enter, exit);
    }
    // Two events per bullet and nothing else: the checks by name in the loop would not notice an
    // event from some other object.
    EXPECT_EQ(seen.size(), 2u * kBullets);
}

TEST_F(SweepTest, WhatAFastTriggerPassesThrough) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as an
        // argument. Each one must name its object "Target", because the loop finds it by that
        // name.
        void (*make)(SweepTest&, SphereCollider& bullet);  // builds "Target" across z = 0
        bool reports;
    };
    const Case cases[] = {
        {"a static board", [](SweepTest& t, SphereCollider&) { t.Board("Target", 0.0f); }, true},
        {"a static trigger", [](SweepTest& t, SphereCollider&) { t.Board("Target", 0.0f).isTrigger = true; },
         true},
        {"a kinematic body",
         [](SweepTest& t, SphereCollider&) {
             t.Board("Target", 0.0f).gameObject().AddComponent<Rigidbody>().isKinematic = true;
         },
         true},
        {"a dynamic body at rest",
         [](SweepTest& t, SphereCollider&) {
             // Without gravity the board stays at z = 0 during the step that comes before the
             // bullet's move.
             t.Board("Target", 0.0f).gameObject().AddComponent<Rigidbody>().useGravity = false;
         },
         true},
        {"another bullet",
         [](SweepTest& t, SphereCollider&) {
             SphereCollider& other = t.Bullet("Target", Vector3::Zero());
             other.radius = 0.2f;
         },
         true},
        {"an ignored board",
         [](SweepTest& t, SphereCollider& bullet) {
             Physics::IgnoreCollision(t.Board("Target", 0.0f), bullet);
         },
         false},
        {"a board beside the way",
         [](SweepTest& t, SphereCollider&) {
             // Two metres wide and centred on x = 3, the board covers x from 2 to 4, clear of the
             // bullet's path along x = 0.
             t.Board("Target", 0.0f).transform().SetPosition({3, 0, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Sweeps");
        // At z = -1.2 and later at 1.2 the bullet is clear of every target, so an event can come
        // only from the path between the two poses.
        SphereCollider& bullet = Bullet("Bullet", {0, 0, -1.2f});
        c.make(*this, bullet);
        // This step gives the sweep its starting pose, with the bullet still in front of the
        // target.
        Steps(1);
        bullet.transform().SetPosition({0, 0, 1.2f});
        // The first step covers the move; the second would show a pass that is reported again
        // while the bullet rests.
        Steps(2);
        const Component& target = *scene->Find("Target")->GetComponent<TriggerProbe>();
        EXPECT_EQ(Of(bullet), c.reports ? (Events{"enter Target", "exit Target"}) : Events{});
        EXPECT_EQ(Of(target), c.reports ? (Events{"enter Bullet", "exit Bullet"}) : Events{});
    }
}

TEST_F(SweepTest, AJumpSweepsNothing) {
    struct Case {
        const char* name;
        // Carries the bullet from z = -3, where it has been through a step, to z = 3 across the board.
        void (*jump)(SphereCollider& bullet);
        // Whether the jump itself is reported. The flight back at the end of each case is reported
        // in every row.
        bool reports;
        bool dynamic = false;  // the bullet's body, weightless
    };
    const Case cases[] = {
        {"a kinematic body moved by its transform (a flight, not a jump)",
         [](SphereCollider& b) {
             b.transform().SetPosition({0, 0, 3});
         },
         true},
        {"Teleport",
         [](SphereCollider& b) {
             b.GetComponent<Rigidbody>()->Teleport({0, 0, 3});
         },
         false},
        {"taken from the pool: activated, then placed",
         [](SphereCollider& b) {
             // The object is switched back on at z = -3 and placed before the next step, so the
             // pose it had on activation must not become the start of a sweep.
             b.gameObject().SetActive(false);
             b.gameObject().SetActive(true);
             b.transform().SetPosition({0, 0, 3});
         },
         false},
        {"placed while inactive, then activated",
         [](SphereCollider& b) {
             b.gameObject().SetActive(false);
             b.transform().SetPosition({0, 0, 3});
             b.gameObject().SetActive(true);
         },
         false},
        {"collider re-enabled",
         [](SphereCollider& b) {
             b.SetEnabled(false);
             b.transform().SetPosition({0, 0, 3});
             b.SetEnabled(true);
         },
         false},
        {"body re-enabled",
         [](SphereCollider& b) {
             Rigidbody& body = *b.GetComponent<Rigidbody>();
             body.SetEnabled(false);
             b.transform().SetPosition({0, 0, 3});
             body.SetEnabled(true);
         },
         false},
        {"a dynamic body moved by hand",
         [](SphereCollider& b) {
             b.transform().SetPosition({0, 0, 3});
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Jumps");
        BoxCollider& board = Board("Board", 0.0f);
        SphereCollider& bullet = Bullet("Bullet", {0, 0, -3});
        Rigidbody& body = *bullet.GetComponent<Rigidbody>();
        body.useGravity = false;
        // Bullet() makes the body kinematic, so the dynamic row has to undo that before the first
        // step.
        body.isKinematic = !c.dynamic;
        // The bullet has to be stepped at z = -3 first. Without a known earlier pose, a missing
        // event would say nothing about the jump.
        Steps(2);
        c.jump(bullet);
        Steps(2);
        Events expected = c.reports ? Events{"enter Bullet", "exit Bullet"} : Events{};
        EXPECT_EQ(Of(board), expected);
        // Flying on from where it landed sweeps again.
        body.SetKinematic(true);
        // Makes the dynamic row's body kinematic, so that moving its transform counts as a flight,
        // and steps once at the landing place to give the way back its start.
        Steps(1);
        bullet.transform().SetPosition({0, 0, -3});
        Steps(1);
        // The board's log is not cleared after the jump, so the flight back adds to it: four
        // events in the row that reports, two in the others.
        expected.insert(expected.end(), {"enter Bullet", "exit Bullet"});
        EXPECT_EQ(Of(board), expected);
    }
}

TEST_F(SweepTest, APairIsEnteredAndLeftOncePerPass) {
    BoxCollider& board = Board("Board", 0.0f);
    // Only 0.02 m from the board's centre, the bullet overlaps it from the start, so the first
    // enter comes without any movement.
    SphereCollider& bullet = Bullet("Bullet", {0, 0, 0.02f});
    Steps(1);
    ASSERT_EQ(Of(board), (Events{"enter Bullet"}));
    bullet.transform().SetPosition({0, 0, 2});  // out of it, across its far side
    Steps(1);
    EXPECT_EQ(Of(board), (Events{"enter Bullet", "exit Bullet"})) << "leaving from inside is one leave";
    // Here the path meets the board and the end pose overlaps it as well. Both describe the same
    // pass and must give a single enter, with no exit while the bullet stays inside.
    bullet.transform().SetPosition({0, 0, 0.01f});  // back into it
    Steps(1);
    EXPECT_EQ(Of(board), (Events{"enter Bullet", "exit Bullet", "enter Bullet"}))
        << "a sweep that ends inside is one enter";
    Steps(3);
    EXPECT_EQ(Of(board).size(), 3u) << "staying inside reports nothing more";
}

TEST_F(SweepTest, BoardsPassedInOneStepAreEachEnteredThenLeftInRegistrationOrder) {
    Board("Near", 0.0f);
    Board("Far", 0.5f);
    SphereCollider& bullet = Bullet("Bullet", {0, 0, -1});
    Steps(1);
    // The 2.5 m move crosses both boards in one step. The events are grouped by board, so Near is
    // left before Far is entered.
    bullet.transform().SetPosition({0, 0, 1.5f});
    Steps(1);
    EXPECT_EQ(Of(bullet), (Events{"enter Near", "exit Near", "enter Far", "exit Far"}));
}

TEST_F(SweepTest, ABulletSwallowedOnItsEnterLeavesOnce) {
    BoxCollider& board = Board("Board", 0.0f);
    board.gameObject().AddComponent<Swallow>();
    SphereCollider& bullet = Bullet("Bullet", {0, 0, -1});
    Steps(1);
    // The board's enter callback switches the bullet off in the middle of the pass. That removal
    // and the end of the pass are both reasons for an exit, yet the board must hear just one.
    bullet.transform().SetPosition({0, 0, 1});
    Steps(1);
    EXPECT_EQ(Of(board), (Events{"enter Bullet", "exit Bullet"}));
    EXPECT_EQ(Of(bullet), (Events{"enter Board"})) << "an inactive object hears no leave";
    EXPECT_FALSE(bullet.gameObject().ActiveSelf());
    // The bullet is out of the world now, so further steps must not bring a second exit.
    Steps(2);
    EXPECT_EQ(Of(board).size(), 2u);
}

}  // namespace
}  // namespace ks::test
