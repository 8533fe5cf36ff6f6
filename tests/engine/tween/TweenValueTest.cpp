// Value tweens: every kind lands halfway at half its duration and exactly on its end at the end; relative,
// from, delays, callbacks, speed-based durations and eases.
#include <functional>

#include "tests/engine/tween/TweenFixture.h"

namespace ks::test {
namespace {

// Drops w so that a rotation fits the Vector3 fields of a case. The opposite quaternions q and -q
// are the same turn but differ in the sign of x, y and z, so a comparison through this checks the
// sign as well as the turn.
Vector3 Xyz(const Quaternion& q) {
    return {q.x, q.y, q.z};
}

// What a case animates: a root object, a child under a moved and turned parent, a graphic and a float.
struct Subject {
    Transform* root;
    Transform* child;
    FadeProbe* graphic;
    // Starts at 2, so a linear tween to 6 reads 4 at half time.
    float value = 2.0f;
};

// Runs each kind of tween as a row of a table: start it on fresh objects, run half a second,
// compare, run the other half, compare again. A new kind needs only a row, with a duration of 1 s
// to match the fixed run times below.
TEST_F(TweenTest, EveryKindIsHalfwayAtHalfTimeAndExactlyAtItsEndAtTheEnd) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Subject&)> start;  // a linear tween of 1 s
        // Packs the animated value into a Vector3 so that one comparison serves every kind; a
        // single float goes into x, with y and z left 0.
        std::function<Vector3(Subject&)> read;
        Vector3 half;
        Vector3 end;
    };
    // The LocalRotate case captures this by reference, so it has to stay in scope as long as the
    // table does.
    const Quaternion quarter = Quaternion::Euler(0, 90, 0);
    const Case cases[] = {
        {"Move",
         [](Subject& s) {
             return Tween::Move(*s.root, {4, 2, -6}, 1);
         },
         [](Subject& s) { return s.root->Position(); },
         {2, 1, -3},
         {4, 2, -6}},
        {"MoveX keeps y and z",
         [](Subject& s) { return Tween::MoveX(*s.root, 3, 1); },
         [](Subject& s) { return s.root->Position(); },
         {1.5f, 0, 0},
         {3, 0, 0}},
        {"LocalMove",
         [](Subject& s) {
             // The child starts at local (1, 0, 0), so x falls from 1 to 0.5 at half time while z
             // rises from 0 to 4.
             return Tween::LocalMove(*s.child, {0, 0, 8}, 1);
         },
         [](Subject& s) { return s.child->LocalPosition(); },
         {0.5f, 0, 4},
         {0, 0, 8}},
        {"LocalMoveY",
         [](Subject& s) { return Tween::LocalMoveY(*s.child, -2, 1); },
         [](Subject& s) { return s.child->LocalPosition(); },
         {1, -1, 0},
         {1, -2, 0}},
        {"Scale",
         [](Subject& s) {
             // The root starts at scale 1, so half time gives (1 + 3) / 2 = 2 on x and (1 + 5) / 2
             // = 3 on y.
             return Tween::Scale(*s.root, {3, 5, 1}, 1);
         },
         [](Subject& s) { return s.root->LocalScale(); },
         {2, 3, 1},
         {3, 5, 1}},
        {"ScaleZ",
         [](Subject& s) { return Tween::ScaleZ(*s.root, 0, 1); },
         [](Subject& s) { return s.root->LocalScale(); },
         {1, 1, 0.5f},
         {1, 1, 0}},
        {"Fade",
         [](Subject& s) { return Tween::Fade(*s.graphic, 0, 1); },
         [](Subject& s) { return Vector3(s.graphic->Alpha(), 0, 0); },
         {0.5f, 0, 0},
         {0, 0, 0}},
        {"To through getter and setter",
         [](Subject& s) { return Tween::To([&s] { return s.value; }, [&s](float v) { s.value = v; }, 6, 1); },
         [](Subject& s) { return Vector3(s.value, 0, 0); },
         {4, 0, 0},
         {6, 0, 0}},
        {"Float from a value",
         [](Subject& s) { return Tween::Float(-1, 1, 1, [&s](float v) { s.value = v; }); },
         [](Subject& s) { return Vector3(s.value, 0, 0); },
         {0, 0, 0},
         {1, 0, 0}},
        {"Rotate to Euler angles",
         [](Subject& s) {
             return Tween::Rotate(*s.root, {0, 90, 0}, 1);
         },
         [](Subject& s) { return Xyz(s.root->Rotation()); }, Xyz(Quaternion::Euler(0, 45, 0)), Xyz(quarter)},
        {"LocalRotate to a quaternion", [&](Subject& s) { return Tween::LocalRotate(*s.child, quarter, 1); },
         [](Subject& s) { return Xyz(s.child->LocalRotation()); }, Xyz(Quaternion::Euler(0, 45, 0)),
         Xyz(quarter)},
        // The shortest way to 270 is -90; angle by angle it is three quarters of a turn the other way.
        {"Rotate angle by angle",
         [](Subject& s) {
             // The y angle runs from 0 up to 270, so half time is at 135 degrees.
             return Tween::Rotate(*s.root, {0, 270, 0}, 1, RotateMode::Euler);
         },
         [](Subject& s) { return Xyz(s.root->Rotation()); }, Xyz(Quaternion::Euler(0, 135, 0)),
         Xyz(Quaternion::Euler(0, 270, 0))},
        {"Rotate the shortest way",
         [](Subject& s) {
             // Same target without the Euler mode: the turn goes backwards through -45 at half
             // time. The end is still compared with Euler(0, 270, 0) itself, not with the equal
             // turn of -90.
             return Tween::Rotate(*s.root, {0, 270, 0}, 1);
         },
         [](Subject& s) { return Xyz(s.root->Rotation()); }, Xyz(Quaternion::Euler(0, -45, 0)),
         Xyz(Quaternion::Euler(0, 270, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Make("Parent", {10, 0, 0});
        // The parent is moved and turned so that local and world values of the child differ; a
        // local tween that wrote world values would miss its expected numbers.
        parent.SetRotation(Quaternion::Euler(0, 30, 0));
        Subject s{&Make("Root"), &Make("Child"), nullptr};
        // The child must keep an identity local rotation here. If it kept its world pose instead,
        // it would start at -30 degrees locally and the LocalRotate case would be at 30 rather
        // than 45 at half time.
        s.child->SetParent(&parent, false);
        s.child->SetLocalPosition({1, 0, 0});
        // Filled in only now because the component has to be added to a root object that already
        // exists.
        s.graphic = &s.root->gameObject().AddComponent<FadeProbe>();

        // Linear is set for all cases because the default ease would be at 0.75 of the way at half
        // time. The To and Float cases hold a reference to s, so their tweens have to be over
        // before this pass of the loop ends.
        TweenHandle h = c.start(s).SetEase(Ease::Linear);
        engine.RunFor(0.5);
        EXPECT_TRUE(ApproxEqual(c.read(s), c.half, 1e-4f));
        EXPECT_TRUE(h.IsActive());
        engine.RunFor(0.5);
        // Compared without a tolerance: the last step has to give the end value itself, not an
        // interpolation that comes close to it.
        EXPECT_EQ(c.read(s), c.end);
        EXPECT_FALSE(h.IsActive());
        // Runs on past the end to show that a finished tween neither overshoots nor writes another
        // value.
        engine.RunFor(0.25);
        EXPECT_EQ(c.read(s), c.end);
    }
}

// The offset is added to the x the rig has at the start: 0.2 + 0.65 = 0.85 for the right, 0.2 -
// 0.65 = -0.45 for the left.
TEST_F(TweenTest, RelativeLocalXLeanMovesByTheOffsetFromWhereItStartsAndCallsUpdateEachFrame) {
    struct Case {
        const char* name;
        float offset;
    };
    for (const Case& c : {Case{"right cover", 0.65f}, Case{"left cover", -0.65f}}) {
        SCOPED_TRACE(c.name);
        Transform& rig = Make("First Person");
        // All three axes are non-zero, so a tween that treated the offset as an absolute x, or
        // that reset y or z, would show up in the final position.
        rig.SetLocalPosition({0.2f, 1.6f, -0.3f});
        int updates = 0;
        float followed = 0.0f;
        TweenHandle h =
            Tween::LocalMoveX(rig, c.offset, 0.45f).SetRelative().SetEase(Ease::Linear).OnUpdate([&] {
                ++updates;
                followed = rig.LocalPosition().x;  // what the lean's collider follows
            });
        // Stops one frame short, so that the two checks around the next frame pin the end to
        // exactly that frame.
        engine.RunFrames(Frames(0.45) - 1);
        EXPECT_TRUE(h.IsActive());
        engine.RunFrames(1);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(rig.LocalPosition(), Vector3(0.2f + c.offset, 1.6f, -0.3f));
        // The frame that finishes the tween counts as an update too; otherwise this would be one
        // less.
        EXPECT_EQ(updates, Frames(0.45));
        // Holds only if the callback runs after the new position is written, on the last frame as
        // well. Called before the write, it would leave the follower one frame behind.
        EXPECT_EQ(followed, 0.2f + c.offset);
    }
}

TEST_F(TweenTest, FromAppliesTheStartAtOnceAndEndsWhereItShould) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Transform&)> start;
        // The scale expected as soon as the tween is built, before the engine has run a frame.
        Vector3 atOnce;
        Vector3 end;
    };
    const Case cases[] = {
        // The pop-up of a panel: from zero to full size.
        {"From a start value",
         [](Transform& t) { return Tween::Scale(t, 1, 0.35f).From(Vector3::Zero()); },
         {0, 0, 0},
         {1, 1, 1}},
        // The pop-in of an item: jumps to zero and grows back to the scale it had.
        {"From the target back to the current value",
         [](Transform& t) { return Tween::Scale(t, 0, 0.25f).From(); },
         {0, 0, 0},
         {2, 2, 2}},
        {"From a relative target",
         [](Transform& t) {
             // The panel starts at scale 2, so the relative target is 2 + 1 = 3 on x. From makes
             // that the start, and the tween shrinks back to 2.
             return Tween::Scale(t, {1, 0, 0}, 0.25f).SetRelative().From();
         },
         {3, 2, 2},
         {2, 2, 2}},
        {"From a float on every axis",
         [](Transform& t) { return Tween::Scale(t, 4, 0.25f).From(0.5f); },
         {0.5f, 0.5f, 0.5f},
         {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make("Panel");
        t.SetLocalScale({2, 2, 2});
        // The delay is added after From has been called, and it must hold back only the motion,
        // not the jump to the start value.
        TweenHandle h = c.start(t).SetDelay(0.1f);
        EXPECT_EQ(t.LocalScale(), c.atOnce);  // before any frame
        engine.RunFrames(3);                  // still in the delay
        EXPECT_EQ(t.LocalScale(), c.atOnce);
        // One second covers the 0.1 s delay plus the longest duration in the table, 0.35 s.
        engine.RunFor(1.0);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(t.LocalScale(), c.end);
    }
}

TEST_F(TweenTest, DelayedTweenStartsAfterItsDelayFromWhereTheObjectIsThen) {
    Transform& t = Make("Camera");
    EventLog log{&engine, {}};
    TweenHandle h = Tween::Move(t, {0, 0, 3}, 0.3f)
                        .SetDelay(0.5f)
                        .SetEase(Ease::Linear)
                        .OnStart(log.Note("start"))
                        .OnComplete(log.Note("complete"));
    engine.RunFrames(Frames(0.25));
    t.SetPosition({0, 0, -3});  // moved during the delay: the start is read when the tween starts
    // 15 + 14 = 29 frames have now run, one short of the half-second delay, so neither a callback
    // nor a write to the position may have happened.
    engine.RunFrames(Frames(0.25) - 1);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(t.Position(), Vector3(0, 0, -3));
    engine.RunFrames(1);  // the delay is over at the end of frame 30
    EXPECT_EQ(log.events, std::vector<std::string>{"start@29"});
    // Nine of the tween's 18 frames: halfway from z = -3 to z = 3 is 0. A start read when the
    // tween was built, at z = 0, would give 1.5 here.
    engine.RunFrames(Frames(0.15));
    EXPECT_TRUE(ApproxEqual(t.Position(), {0, 0, 0}, 1e-4f));
    engine.RunFrames(Frames(0.15));
    // Frames are numbered from 0 in the log: the delay fills frames 0 to 29 and the 0.3 s of
    // motion frames 30 to 47.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start@29", "complete@47"}));
    EXPECT_EQ(t.Position(), Vector3(0, 0, 3));
    EXPECT_FALSE(h.IsActive());
}

// With SetSpeedBased the last number given to the tween is a speed, in units or degrees per
// second, and the duration is worked out from the distance once the tween starts.
TEST_F(TweenTest, SpeedBasedDurationIsTheDistanceOverTheSpeed) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Transform&)> start;
        float seconds;
    };
    const Case cases[] = {
        {"move of 10 m at 5 m/s",
         [](Transform& t) {
             // The distance from the origin to (6, 0, 8) is 10, so at speed 5 the move takes 2 s.
             return Tween::Move(t, {6, 0, 8}, 5);
         },
         2.0f},
        {"relative move of 3 m at 6 m/s", [](Transform& t) { return Tween::MoveY(t, 3, 6).SetRelative(); },
         0.5f},
        {"turn of 90 degrees at 180 degrees/s",
         [](Transform& t) {
             return Tween::Rotate(t, {0, 90, 0}, 180);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make("Runner");
        TweenHandle h = c.start(t).SetSpeedBased().SetEase(Ease::Linear);
        EXPECT_EQ(h.Duration(), -1.0f);  // not known before it starts
        engine.RunFrames(1);
        EXPECT_NEAR(h.Duration(), c.seconds, 1e-4f);
        // One frame has already run, so this stops one frame before the end: for 2 s that is 1 +
        // 118 of 120 frames.
        engine.RunFrames(Frames(c.seconds) - 2);
        EXPECT_TRUE(h.IsActive());
        engine.RunFrames(1);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, which needs its values to run from 0 without gaps and InOutBounce
    // to be the last. An ease added after it would not be covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(ApplyEase(ease, 2.0f), 1.0f);
        // Continuous near the ends: no jump onto the exact end values.
        EXPECT_NEAR(ApplyEase(ease, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(ApplyEase(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Values worked out from the formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, and InOutQuad at
    // 0.25 is 2 * 0.25^2 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        // 1 + (s + 1)(t - 1)^3 + s (t - 1)^2 with the overshoot s = 1.70158.
        {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f);
    }
    // In-back pulls back below 0 before it leaves; out-back passes 1 before it settles.
    EXPECT_LT(ApplyEase(Ease::InBack, 0.2f), 0.0f);
    // At 0.8 the curve is 1 - 2.70158 * 0.008 + 1.70158 * 0.04, about 1.046.
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, OutBackScalePassesOneBeforeItSettlesAtExactlyOne) {
    Transform& bar = Make("Health Bar");
    bar.SetLocalScale({0, 1, 1});
    TweenHandle h = Tween::Scale(bar, {1, 1, 1}, 0.2f).SetEase(Ease::OutBack);
    float highest = 0.0f;
    // Leaves out the last frame, and samples every frame before it because the overshoot lies
    // inside the run and cannot be seen at the end.
    for (int i = 0; i < Frames(0.2) - 1; ++i) {
        engine.RunFrames(1);
        highest = std::max(highest, bar.LocalScale().x);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_TRUE(h.IsActive());
    engine.RunFrames(1);
    // The curve comes down to 1 from above, so only an exact final write gives equality here.
    EXPECT_EQ(bar.LocalScale().x, 1.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform& t = Make("Counter");
    // No ease is set and the handle is dropped; the tween runs on without it. OutQuad at half time
    // gives 4 * 0.75 = 3, where a linear tween would give 2.
    Tween::Move(t, {4, 0, 0}, 1);
    engine.RunFor(0.5);
    EXPECT_NEAR(t.Position().x, 4 * 0.75f, 1e-4f);
}

}  // namespace
}  // namespace ks::test
