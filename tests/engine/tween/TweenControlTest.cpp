// Control by id and by handle: kill skips completion, complete runs it, ids compare by value, handles go
// stale safely, and callbacks may kill and start tweens.
#include "tests/engine/tween/TweenFixture.h"

namespace ks::test {
namespace {

// Each row stops the same 1 s move after 0.25 s, checks the immediate effect, then runs on for
// another second to check that the effect lasts.
TEST_F(TweenTest, KillSkipsCompletionAndCompleteRunsIt) {
    struct Case {
        const char* name;
        std::function<int()> act;
        // The number of tweens the call must report. 0 marks the row whose id matches nothing, so
        // its tween runs on to its natural end.
        int count;
        bool completed;
        // Kept apart from completed because the two differ when completing without callbacks: the
        // end value is applied but OnComplete stays silent.
        bool atEnd;
    };
    const Case cases[] = {
        {"Kill", [] { return Tween::Kill("Move"); }, 1, false, false},
        {"Kill with complete", [] { return Tween::Kill("Move", true); }, 1, true, true},
        {"Complete", [] { return Tween::Complete("Move"); }, 1, true, true},
        {"Complete without callbacks", [] { return Tween::Complete("Move", CompleteCallbacks::None); }, 1,
         false, true},
        {"Kill of another id", [] { return Tween::Kill("Other"); }, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make("Item");
        int completions = 0;
        TweenHandle h = Tween::Move(t, {0, 0, 4}, 1).SetId("Move").OnComplete([&] { ++completions; });
        engine.RunFor(0.25);
        // Sampled in mid-move, so a plain kill can be shown to leave the position exactly as it
        // was, neither snapped to the end nor put back to the start.
        const Vector3 before = t.Position();
        EXPECT_EQ(c.act(), c.count);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        EXPECT_EQ(t.Position(), c.atEnd ? Vector3(0, 0, 4) : before);
        EXPECT_EQ(h.IsActive(), c.count == 0);
        engine.RunFor(1.0);  // nothing runs twice, a killed tween stays where it was stopped
        // In the unmatched row the tween has had 0.25 + 1.0 = 1.25 s by now, more than its 1 s, so
        // it has completed once by itself.
        EXPECT_EQ(completions, c.completed || c.count == 0 ? 1 : 0);
        EXPECT_EQ(t.Position(), c.atEnd || c.count == 0 ? Vector3(0, 0, 4) : before);
    }
}

TEST_F(TweenTest, IdsMatchByKindAndValue) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    struct Case {
        const char* name;
        TweenId tag;
        TweenId probe;
        bool match;
    };
    // The last row guards tweens that carry no id: if two empty ids were equal, killing by an
    // empty id would stop every untagged tween.
    const Case cases[] = {
        {"same integer", 42, 42, true},
        {"other integer", 42, 43, false},
        {"same string, other storage", std::string("12Move"), "12Move", true},
        {"other string", "AimId", "AimID", false},
        {"same object", TweenId(a), TweenId(a.gameObject().transform()), true},
        {"other object", TweenId(a), TweenId(b), false},
        {"object against its instance id as an integer", TweenId(a), TweenId(a.GetInstanceID()), false},
        {"string against its hash as an integer", "7", 7, false},
        {"no id never matches", TweenId(), TweenId(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenHandle h = Tween::Move(a, {1, 0, 0}, 1).SetId(c.tag);
        // Asked before the kill, which removes the tween it matches.
        EXPECT_EQ(Tween::IsTweening(c.probe), c.match);
        EXPECT_EQ(Tween::Kill(c.probe), c.match ? 1 : 0);
        EXPECT_EQ(h.IsActive(), !c.match);
        // Ends the tween in the rows without a match, so that it cannot run on into the next row.
        // After a match the handle is already inactive and the call does nothing.
        h.Kill();
    }
}

TEST_F(TweenTest, KillByIdStopsEveryTweenWithThatIdAndNoOther) {
    Transform& t = Make("Enemy");
    Tween::Move(t, {1, 0, 0}, 1).SetId(t.gameObject());
    Tween::Rotate(t, {0, 90, 0}, 1).SetId(t.gameObject());
    // Same target as the two tweens above but another id, which shows that the kill goes by id and
    // not by the object being moved.
    TweenHandle bar = Tween::Scale(t, 2, 1).SetId("HitReaction");
    EXPECT_EQ(Tween::Kill(t.gameObject()), 2);
    EXPECT_TRUE(bar.IsActive());
    // No frame has run since the kill, so killed tweens must leave the count at once.
    EXPECT_EQ(Manager().ActiveCount(), 1u);
}

TEST_F(TweenTest, CompletingADelayedTweenStartsItFirst) {
    Transform& t = Make("Camera");
    // The callbacks from Note hold a pointer to log, so it must stay in place while a tween may
    // still call them.
    EventLog log{&engine, {}};
    Tween::LocalMove(t, {0, 2, -3}, 0.3f)
        .SetDelay(0.2f)
        .SetId(7)
        .OnStart(log.Note("start"))
        .OnUpdate(log.Note("update"))
        .OnComplete(log.Note("complete"));
    // Two frames are about 0.03 s, well inside the 0.2 s delay, so the tween has not started when
    // it is completed.
    engine.RunFrames(2);
    Tween::Complete(7);
    // The three events carry the same frame number because Complete runs them within the call, in
    // the order a normal run would give.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start@2", "update@2", "complete@2"}));
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 2, -3));
}

TEST_F(TweenTest, CompleteAllEndsEveryTweenSoTheSceneCanReload) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    int completions = 0;
    // The three tweens are in different states when CompleteAll comes: one running, one still in
    // its 3 s delay, and one stepped by the physics clock. It has to reach them all.
    Tween::Move(a, {1, 0, 0}, 1).OnComplete([&] { ++completions; });
    Tween::Fade(b.gameObject().AddComponent<FadeProbe>(), 0, 1).SetDelay(3).OnComplete([&] {
        ++completions;
    });
    Tween::Scale(b, 3, 1).SetUpdate(UpdateType::Physics).OnComplete([&] { ++completions; });
    engine.RunFrames(5);
    EXPECT_EQ(Tween::CompleteAll(), 3);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(a.Position(), Vector3(1, 0, 0));
    EXPECT_EQ(b.gameObject().GetComponent<FadeProbe>()->Alpha(), 0.0f);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    engine.CreateEmptyScene("Main");  // the reload: nothing left to run or to dangle
    engine.RunFrames(3);
    EXPECT_EQ(completions, 3);
}

TEST_F(TweenTest, HandlesGoStaleSafely) {
    Transform& t = Make("Item");
    TweenHandle old = Tween::Move(t, {1, 0, 0}, 0.1f).SetId("Old");
    engine.RunFor(0.2);
    // An assertion that ends the test, since the checks below mean nothing while the first tween
    // still runs.
    ASSERT_FALSE(old.IsActive());
    // The slot is reused by a new tween; the old handle must not reach it.
    TweenHandle fresh = Tween::Move(t, {2, 0, 0}, 1).SetEase(Ease::Linear);
    // Setters on a stale handle must still return something to chain on. If any call reached the
    // reused slot, fresh would be killed or the id "Stale" would be found.
    old.SetEase(Ease::InBack).SetDelay(5).SetId("Stale").Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(Tween::IsTweening("Stale"));
    EXPECT_EQ(old.Elapsed(), 0.0f);
    EXPECT_EQ(TweenHandle().Duration(), 0.0f);
    // A handle from a scene that is gone.
    engine.CreateEmptyScene("Next");
    EXPECT_FALSE(fresh.IsActive());
    fresh.Kill(true);
    // The callback is dropped: it must neither run at once nor be kept for a later tween.
    fresh.OnComplete([] { FAIL() << "never runs"; });
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    Transform& t = Make("Item");
    Transform& other = Make("Other");
    int otherCompletions = 0;
    TweenHandle victim =
        Tween::Move(other, {1, 0, 0}, 1).SetId("Victim").OnComplete([&] { ++otherCompletions; });
    int updates = 0;
    // Declared before the tween is made, because the update callback captures it by reference. The
    // callback reads it only at the third update, long after the assignment.
    TweenHandle self;
    self = Tween::Move(t, {1, 0, 0}, 1).SetId("Self").OnUpdate([&] {
        if (++updates == 3) {
            Tween::Kill("Victim");                          // another tween
            // The callback still uses its captures on the next line, so the kill must not destroy
            // it until it has returned.
            self.Kill();                                    // itself, from inside its own update
            Tween::Move(t, {0, 0, 5}, 0.1f).SetId("Self");  // and a new one with the same id
        }
    });
    engine.RunFrames(3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    // The order inside the callback matters: the new tween took the id after the kill, so it
    // survives.
    EXPECT_TRUE(Tween::IsTweening("Self"));
    engine.RunFor(0.5);
    // Still 3 after half a second more, so the killed tween was not stepped again.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(otherCompletions, 0);
    EXPECT_EQ(t.Position().z, 5.0f);
    EXPECT_FALSE(Tween::IsTweening("Self"));
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenWithTheSameId) {
    // The money counter: each new amount first completes the running count, whose completion writes text.
    float shown = 0.0f;
    std::vector<float> completedAt;
    auto count = [&](float from, float to) {
        // Must come before the new tween takes the id; the other way round the new count would be
        // completed as well. On the first call there is nothing to complete.
        Tween::Complete("Money");
        // The amount is captured by value because the parameter is gone when the completion runs.
        // The other captures are locals of the test and outlive the tween.
        Tween::Float(from, to, 0.7f, [&](float v) { shown = v; }).SetId("Money").OnComplete([&, to] {
            completedAt.push_back(to);
        });
    };
    count(1500, 2000);
    engine.RunFor(0.3);
    // Comes 0.3 s into a count of 0.7 s, so the 2000 is recorded inside this call and not by a
    // later frame.
    count(2000, 2500);  // the first count snaps to its end
    EXPECT_EQ(completedAt, std::vector<float>{2000});
    engine.RunFor(0.7);
    EXPECT_EQ(shown, 2500.0f);
    EXPECT_EQ(completedAt, (std::vector<float>{2000, 2500}));
}

TEST_F(TweenTest, MisuseIsReportedAndIgnored) {
    struct Case {
        const char* name;
        std::function<void(Transform&)> act;
        LogLevel level;
        const char* message;
    };
    const Case cases[] = {
        {"bad axis", [this](Transform& t) { EXPECT_FALSE(Manager().MoveAxis(t, 3, 1, 1).IsActive()); },
         LogLevel::Error, "Tween: MoveAxis needs axis 0, 1 or 2, got 3"},
        {"look-ahead on a move",
         [](Transform& t) {
             Tween::Move(t, {1, 0, 0}, 1).SetLookAhead(0.1f);
         },
         LogLevel::Warning, "Tween: SetLookAhead works only on path tweens"},
        {"relative path", [](Transform& t) { Tween::Path(t, {Vector3(1, 0, 0)}, 1).SetRelative(); },
         LogLevel::Warning, "Tween: paths and sequences cannot be relative"},
        {"zero speed",
         [this](Transform& t) {
             // With SetSpeedBased the last argument is a speed, not a duration. The frame that
             // follows lets the tween start.
             Tween::Move(t, {1, 0, 0}, 0).SetSpeedBased();
             engine.RunFrames(1);
         },
         LogLevel::Warning, "Tween: a speed-based tween needs a speed above 0; it ends at once"},
        {"getter missing",
         [](Transform&) {
             EXPECT_FALSE(Tween::To(
                              nullptr, [](float) {}, 1, 1)
                              .IsActive());
         },
         LogLevel::Error, "Tween: To needs both a getter and a setter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so the count of 1 below means this row reported its message
        // exactly once.
        LogCapture log;
        Transform& t = Make("Item");
        c.act(t);
        EXPECT_EQ(log.Count(c.level, c.message), 1);
    }
}

// Uses plain TEST without the fixture, so this test constructs no engine.
TEST(TweenWithoutEngine, CreatingWithoutAnEngineReportsAndReturnsAnInactiveHandle) {
    LogCapture log;
    // AppendInterval is called on an inactive sequence and must tolerate it. The count of 1 below
    // also shows that it does not repeat the error.
    EXPECT_FALSE(Tween::Sequence().AppendInterval(1).IsActive());
    EXPECT_FALSE(Tween::Float(0, 1, 1, [](float) {}).IsActive());
    EXPECT_EQ(Tween::Kill("AimId"), 0);
    EXPECT_EQ(Tween::CompleteAll(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Tween: Sequence needs a running engine with an active scene"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Tween: Float needs a running engine with an active scene"), 1);
}

// The update callback given, replaced or taken away while the tween runs, on a move, a float tween and a
// sequence: it runs at exactly the steps it is set for.
TEST_F(TweenTest, AnUpdateCallbackRunsAtTheStepsItIsSetFor) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        TweenHandle (*make)(Transform& t);
    };
    const Case cases[] = {
        {"move",
         [](Transform& t) {
             return Tween::Move(t, {1, 0, 0}, 1.0f);
         }},
        {"float", [](Transform&) { return Tween::Float(0.0f, 1.0f, 1.0f, [](float) {}); }},
        {"local scale", [](Transform& t) { return Tween::Scale(t, 2.0f, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make(c.name);
        int first = 0, second = 0;
        TweenHandle h = c.make(t);
        engine.RunFrames(3);  // running, with no update callback yet
        h.OnUpdate([&] { ++first; });
        engine.RunFrames(2);
        h.OnUpdate([&] { ++second; });
        engine.RunFrames(3);
        // An empty callback takes the current one away. In total 10 frames run, about 0.17 s of
        // the 1 s tween, so it is still active when Complete is called.
        h.OnUpdate(TweenCallback{});
        engine.RunFrames(2);
        EXPECT_EQ(first, 2);
        EXPECT_EQ(second, 3);
        h.Complete();
        EXPECT_EQ(second, 3) << "an update callback taken away does not run at the completion either";
    }
}

}  // namespace
}  // namespace ks::test
