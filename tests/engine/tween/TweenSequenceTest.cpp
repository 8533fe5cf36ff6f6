// Sequences: intervals, callbacks and tweens played in order, a start delay, and what completing does
// with the steps inside.
#include "tests/engine/tween/TweenFixture.h"

namespace ks::test {
namespace {

using Events = std::vector<std::string>;

TEST_F(TweenTest, WaitThenCallRunsItsCallbackOnceAtTheEndOfTheWait) {
    struct Case {
        const char* name;
        float interval;
        float delay;
    };
    const Case cases[] = {
        {"interval of 0.35 s, then a callback (the aim)", 0.35f, 0.0f},
        {"start delay of 0.65 s, then a callback (the hit reaction)", 0.0f, 0.65f},
        {"both add up", 0.25f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        SequenceHandle seq = Tween::Sequence();
        // Left out for the zero interval, so that row tests the start delay alone.
        if (c.interval > 0.0f) seq.AppendInterval(c.interval);
        seq.AppendCallback([&] { ++calls; }).SetDelay(c.delay);
        // For example 0.35 s gives 0.35 * 60 + 0.5 = 21.5, cut to 21 frames: the callback must be
        // silent after 20 and run in the 21st.
        const int frames = Frames(c.interval + c.delay);
        engine.RunFrames(frames - 1);
        EXPECT_EQ(calls, 0);
        engine.RunFrames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(seq.IsActive());
        // One more second, to catch a callback that fires again after the sequence has ended.
        engine.RunFrames(60);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TweenTest, SequencePlaysItsStepsInOrderEachFromWhereThePreviousEnded) {
    // The damage number: up 1 m, then down 0.5 m, then a wait and a callback.
    Transform& label = Make("Damage", {0, 2, 0});
    EventLog log{&engine, {}};
    // The tweens are made on their own and appended before any frame runs, since a started tween
    // cannot join. Relative values count from where the label is when the step begins: 2 + 1 = 3,
    // then 3 - 0.5 = 2.5.
    TweenHandle up =
        Tween::MoveY(label, 1, 0.25f).SetRelative().SetEase(Ease::Linear).OnStart(log.Note("up start"));
    TweenHandle down = Tween::MoveY(label, -0.5f, 0.25f)
                           .SetRelative()
                           .SetEase(Ease::Linear)
                           .OnComplete(log.Note("down done"));
    SequenceHandle seq = Tween::Sequence()
                             .Append(up)
                             .Append(down)
                             .AppendInterval(0.1f)
                             .AppendCallback(log.Note("callback"))
                             .OnStart(log.Note("start"))
                             .OnComplete(log.Note("complete"));
    engine.RunFrames(Frames(0.25));
    EXPECT_TRUE(ApproxEqual(label.Position(), {0, 3, 0}, 1e-5f));
    // 9 frames are 0.15 s of the 0.25 s descent, a share of 0.6, so the label is at 3 - 0.5 * 0.6
    // = 2.7.
    engine.RunFrames(Frames(0.15));
    EXPECT_TRUE(ApproxEqual(label.Position(), {0, 2.7f, 0}, 1e-4f));
    engine.RunFrames(20);
    EXPECT_EQ(label.Position(), Vector3(0, 2.5f, 0));
    // Frames count from 0. The two moves take 0.5 s, 30 frames, so the second ends in frame 29;
    // the 0.1 s wait adds 6 frames and gives 35, where the callback and the completion both run.
    EXPECT_EQ(log.events, (Events{"start@0", "up start@0", "down done@29", "callback@35", "complete@35"}));
    EXPECT_FALSE(up.IsActive());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CompletingASequenceSilencesItsStepsUnlessAskedFor) {
    struct Case {
        const char* name;
        CompleteCallbacks callbacks;
        bool all;  // CompleteAll instead of Complete by id
        Events expected;
    };
    // The rows differ in whose callbacks run: Own gives the sequence's, All adds those of the
    // steps in playing order, and None silences both.
    const Case cases[] = {
        {"Complete by id", CompleteCallbacks::Own, false, {"seq start", "seq complete"}},
        {"CompleteAll (before a scene reload)",
         CompleteCallbacks::Own,
         true,
         {"seq start", "seq complete", "single complete"}},
        {"Complete with the inner steps",
         CompleteCallbacks::All,
         false,
         {"seq start", "inner start", "inner complete", "step", "seq complete"}},
        {"Complete with no callbacks", CompleteCallbacks::None, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make("Item");
        Transform& other = Make("Other");
        Events events;
        // Captures events by reference and the name as a pointer, which is enough because the
        // names are string literals.
        auto note = [&events](const char* name) { return [&events, name] { events.push_back(name); }; };
        TweenHandle inner =
            Tween::Move(t, {5, 0, 0}, 1).OnStart(note("inner start")).OnComplete(note("inner complete"));
        Tween::Sequence()
            .SetId("Seq")
            .SetDelay(0.5f)
            .Append(inner)
            .AppendCallback(note("step"))
            .OnStart(note("seq start"))
            .OnComplete(note("seq complete"));
        Tween::Move(other, {1, 0, 0}, 1).OnComplete(note("single complete"));
        // About 0.05 s, less than the 0.5 s delay, so the sequence has not started. That is why
        // "seq start" is among the expected events: completing has to start it first.
        engine.RunFrames(3);
        // CompleteAll reports 2, the sequence and the single tween; the inner tween is not counted
        // on its own.
        if (c.all)
            EXPECT_EQ(Tween::CompleteAll(c.callbacks), 2);
        else
            EXPECT_EQ(Tween::Complete("Seq", c.callbacks), 1);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(t.Position(), Vector3(5, 0, 0));  // the inner tween's end value is applied in every mode
        EXPECT_FALSE(Tween::IsTweening("Seq"));
        engine.RunFrames(90);
        // 90 frames are 1.5 s, enough for the 1 s single tween to finish where only the sequence
        // was completed.
        EXPECT_EQ(events.size(), c.expected.size() + (c.all ? 0u : 1u));  // only the single tween ends later
    }
}

TEST_F(TweenTest, KilledDelayedReleaseNeverCallsAndANewOneCanTakeItsPlace) {
    // Release, press within the delay (kill), release again: only the second release fires.
    int releases = 0;
    auto release = [&] {
        Tween::Sequence().SetId("AimId").AppendInterval(0.75f).AppendCallback([&] { ++releases; });
    };
    release();
    engine.RunFor(0.5);
    EXPECT_EQ(Tween::Kill("AimId"), 1);
    release();
    // The new wait is 45 frames, so nothing may fire in the first 44. The killed wait had only
    // 0.25 s left, so it would show up here if it were still running.
    engine.RunFrames(Frames(0.75) - 1);
    EXPECT_EQ(releases, 0);
    engine.RunFrames(1);
    EXPECT_EQ(releases, 1);
    engine.RunFor(1.0);
    EXPECT_EQ(releases, 1);
}

TEST_F(TweenTest, SequenceGoesOnWhenANestedTweenLosesItsTarget) {
    Transform& doomed = Make("Doomed");
    int steps = 0;
    bool innerCompleted = false;
    SequenceHandle seq =
        Tween::Sequence()
            .Append(Tween::Move(doomed, {1, 0, 0}, 1).OnComplete([&] { innerCompleted = true; }))
            .AppendCallback([&] { ++steps; });
    engine.RunFrames(10);
    Destroy(doomed.gameObject());
    // Destroy takes effect at the end of a frame, so the sequence needs a further frame to notice
    // and move on.
    engine.RunFrames(2);
    EXPECT_FALSE(innerCompleted);
    // Only 12 frames have run, 0.2 s of the 1 s move, so the sequence skips the time the lost
    // tween had left.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, AppendRefusesTweensThatCannotJoin) {
    LogCapture log;
    Transform& t = Make("Item");
    TweenHandle started = Tween::Move(t, {1, 0, 0}, 1);
    // One frame is enough to make the tween count as started, which is the condition Append
    // refuses.
    engine.RunFrames(1);
    // The refused tween is left out, but the returned sequence is still usable and simply has no
    // steps.
    SequenceHandle seq = Tween::Sequence().Append(started);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Tween: Append needs a tween that has not started and is in no sequence"),
        1);
    EXPECT_TRUE(started.IsActive());  // still runs on its own
    engine.RunFor(1.0);
    EXPECT_EQ(t.Position(), Vector3(1, 0, 0));
    EXPECT_FALSE(seq.IsActive());  // nothing to play: it ended at its first step
}

}  // namespace
}  // namespace ks::test
