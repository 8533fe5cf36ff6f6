// Tween engine benchmarks: 10 000 concurrent move tweens, the cost of one tween update, side by side with
// the same linear interpolation of the same transforms through tweeny, and the heap allocations per frame
// and per tween created from warm storage.
//
// Our tweens carry an id, a weak target and a completion callback; tweeny's carry nothing, and its values
// are written to the transforms by the loop (or by its own step callback), so both sides do the same work
// on the scene: one Vector3 per tween, linear, the same 16 ms step. (tweeny with three loose floats per tween
// does more work per tween; BM_Tweeny_MoveTweensThreeFloats shows that form.) Durations are long enough that
// no tween ends while it is measured.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"

namespace {

using namespace ks;

constexpr int kTweens = 10000;
constexpr int kFrames = 3000;                               // 48 s of frames; every tween lasts 60 s
constexpr int32_t kDtMs = 16;                               // tweeny's step, in milliseconds
constexpr float kDt = static_cast<float>(kDtMs) / 1000.0f;  // the same step, in our seconds
constexpr float kDuration = 60.0f;
constexpr uint16_t kDurationMs = 60000;

// A scene with kTweens objects and their start and end points; `sets` copies of them, so that two tween
// engines can move their own objects in one scene (one engine runs at a time).
struct Fixture {
    Engine engine;
    Scene* scene = &engine.CreateEmptyScene("Bench");
    std::vector<Transform*> transforms;  // set s holds [s * kTweens, (s + 1) * kTweens)
    std::vector<Vector3> targets;

    explicit Fixture(int sets = 1) {
        transforms.reserve(static_cast<size_t>(kTweens * sets));
        targets.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i) {
            const float f = static_cast<float>(i);
            targets.push_back({f + 10.0f, 5.0f, f});
        }
        // Interleaved, so neither side gets the more compact part of the heap.
        std::vector<Transform*> made(static_cast<size_t>(kTweens * sets));
        for (int i = 0; i < kTweens; ++i) {
            for (int s = 0; s < sets; ++s) {
                Transform& t = scene->CreateGameObject("Mover").transform();
                const float f = static_cast<float>(i);
                t.SetPosition({f, 0.0f, -f});
                made[static_cast<size_t>(s * kTweens + i)] = &t;
            }
        }
        transforms = std::move(made);
    }
    TweenManager& Tweens() { return scene->Service<TweenManager>(); }
    Transform& At(int set, int i) { return *transforms[static_cast<size_t>(set * kTweens + i)]; }

    void StartOurs(bool withUpdate, int* counter, int set = 0) {
        TweenManager& tweens = Tweens();
        for (int i = 0; i < kTweens; ++i) {
            TweenHandle h = tweens.Move(At(set, i), targets[static_cast<size_t>(i)], kDuration)
                                .SetEase(Ease::Linear)
                                .SetId(i)
                                .OnComplete([counter] { ++*counter; });
            if (withUpdate) h.OnUpdate([counter] { ++*counter; });
        }
        tweens.Step(UpdateType::Frame, 0.0f);  // joins the step list; from here on storage is warm
    }

    // tweeny animating one Vector3 per tween: the same work as one move tween of ours.
    std::vector<tweeny::tween<Vector3>> MakeTweeny(int set = 0) {
        std::vector<tweeny::tween<Vector3>> out;
        out.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i)
            out.push_back(tweeny::from(At(set, i).Position())
                              .to(targets[static_cast<size_t>(i)])
                              .during(kDurationMs)
                              .via(tweeny::easing::linear));
        return out;
    }
    // The same with three floats per tween, the way a tween of loose numbers would be written.
    std::vector<tweeny::tween<float, float, float>> MakeTweenyFloats(int set = 0) {
        std::vector<tweeny::tween<float, float, float>> out;
        out.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i) {
            const Vector3 p = At(set, i).Position();
            const Vector3& q = targets[static_cast<size_t>(i)];
            out.push_back(tweeny::from(p.x, p.y, p.z)
                              .to(q.x, q.y, q.z)
                              .during(kDurationMs)
                              .via(tweeny::easing::linear));
        }
        return out;
    }
};

// Reads the allocation count first: filling in the counters allocates inside the benchmark library.
void ReportPerTween(benchmark::State& state, uint64_t allocationsBefore) {
    const uint64_t allocations = ks::bench::AllocationCount() - allocationsBefore;
    const auto frames = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["per_tween_update"] =
        benchmark::Counter(frames * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// Ours: 10 000 move tweens with ids, weak targets and completion callbacks, stepped as the frame does.
void BM_Ours_MoveTweens(benchmark::State& state) {
    Fixture fixture;
    int completions = 0;
    fixture.StartOurs(false, &completions);
    TweenManager& tweens = fixture.Tweens();
    const uint64_t before = ks::bench::AllocationCount();
    for (auto _ : state) tweens.Step(UpdateType::Frame, kDt);
    ReportPerTween(state, before);
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_Ours_MoveTweens)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// tweeny: the same interpolation of one Vector3 per tween, each value written to its transform.
void BM_Tweeny_MoveTweens(benchmark::State& state) {
    Fixture fixture;
    auto tweens = fixture.MakeTweeny();
    const uint64_t before = ks::bench::AllocationCount();
    for (auto _ : state)
        for (int i = 0; i < kTweens; ++i)
            fixture.At(0, i).SetPosition(tweens[static_cast<size_t>(i)].step(kDtMs));
    ReportPerTween(state, before);
}
BENCHMARK(BM_Tweeny_MoveTweens)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// tweeny with three floats per tween: more work per tween than ours does (three values, not one).
void BM_Tweeny_MoveTweensThreeFloats(benchmark::State& state) {
    Fixture fixture;
    auto tweens = fixture.MakeTweenyFloats();
    const uint64_t before = ks::bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            const auto& v = tweens[static_cast<size_t>(i)].step(kDtMs);
            fixture.At(0, i).SetPosition({v[0], v[1], v[2]});
        }
    }
    ReportPerTween(state, before);
}
BENCHMARK(BM_Tweeny_MoveTweensThreeFloats)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Ours with an update callback on every tween as well.
void BM_Ours_MoveTweensWithUpdateCallback(benchmark::State& state) {
    Fixture fixture;
    int calls = 0;
    fixture.StartOurs(true, &calls);
    TweenManager& tweens = fixture.Tweens();
    const uint64_t before = ks::bench::AllocationCount();
    for (auto _ : state) tweens.Step(UpdateType::Frame, kDt);
    ReportPerTween(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Ours_MoveTweensWithUpdateCallback)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// tweeny writing each transform from its own step callback, its idiom for driving an object.
void BM_Tweeny_MoveTweensWithStepCallback(benchmark::State& state) {
    Fixture fixture;
    auto tweens = fixture.MakeTweeny();
    int calls = 0;
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = &fixture.At(0, i);
        tweens[static_cast<size_t>(i)].onStep([t, &calls](const Vector3& v) {
            t->SetPosition(v);
            ++calls;
            return false;
        });
    }
    const uint64_t before = ks::bench::AllocationCount();
    for (auto _ : state)
        for (int i = 0; i < kTweens; ++i) tweens[static_cast<size_t>(i)].step(kDtMs);
    ReportPerTween(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Tweeny_MoveTweensWithStepCallback)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Both in one loop, frame by frame on their own transforms of one scene, timed separately: the ratio per
// update on the same work (one Vector3 per tween, linear, the same dt). Goal: ours_over_tweeny <= 1.0.
void BM_SideBySide_Ratio(benchmark::State& state) {
    Fixture fixture(2);
    int completions = 0;
    fixture.StartOurs(false, &completions, 0);
    TweenManager& tweens = fixture.Tweens();
    auto tweeny = fixture.MakeTweeny(1);
    const uint64_t before = ks::bench::AllocationCount();
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tweens.Step(UpdateType::Frame, kDt);
        const auto t1 = Clock::now();
        for (int i = 0; i < kTweens; ++i)
            fixture.At(1, i).SetPosition(tweeny[static_cast<size_t>(i)].step(kDtMs));
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirTime += t2 - t1;
    }
    const uint64_t allocations = ks::bench::AllocationCount() - before;
    const double updates = static_cast<double>(state.iterations()) * kTweens;
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / updates;
    const double theirNs = std::chrono::duration<double, std::nano>(theirTime).count() / updates;
    state.counters["ours_ns_per_update"] = oursNs;
    state.counters["tweeny_ns_per_update"] = theirNs;
    state.counters["ours_over_tweeny"] = oursNs / theirNs;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_SideBySide_Ratio)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the tween system and 10 000 running tweens: allocations per frame.
void BM_Ours_EngineFrame(benchmark::State& state) {
    Fixture fixture;
    TweenSystem system;
    fixture.engine.AddSystem(&system);
    int completions = 0;
    fixture.StartOurs(false, &completions);
    fixture.engine.RunFrames(2);  // warm the engine's own storage
    const uint64_t before = ks::bench::AllocationCount();
    for (auto _ : state) fixture.engine.Frame();
    ReportPerTween(state, before);
    fixture.engine.RemoveSystem(&system);
}
BENCHMARK(BM_Ours_EngineFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Creating 10 000 tweens (id, target, completion capturing a pointer) from warm storage, then killing them.
void BM_Ours_CreateFromWarmStorage(benchmark::State& state) {
    Fixture fixture;
    int completions = 0;
    TweenManager& tweens = fixture.Tweens();
    fixture.StartOurs(false, &completions);  // warms slots, lists and pending storage
    tweens.KillAll();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = ks::bench::AllocationCount();
        for (int i = 0; i < kTweens; ++i)
            tweens.Move(fixture.At(0, i), fixture.targets[static_cast<size_t>(i)], kDuration)
                .SetEase(Ease::Linear)
                .SetId(i)
                .OnComplete([&completions] { ++completions; });
        allocations += ks::bench::AllocationCount() - before;
        state.PauseTiming();
        tweens.Step(UpdateType::Frame, 0.0f);
        tweens.KillAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["allocs_per_creation"] = static_cast<double>(allocations) / (state.iterations() * kTweens);
}
BENCHMARK(BM_Ours_CreateFromWarmStorage)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
