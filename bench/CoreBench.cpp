// The frame loop's own cost: per-frame component calls and routine resumes.
// Goals: under 25 ns per component callback; no heap allocation per frame or per resume.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Times whole engine frames under three loads (plain Update callbacks, routines resumed by the
// next frame, routines waiting on timers) and then the starting and stopping of a single routine.
// The frame benchmarks fill an empty scene and run some frames untimed; the last one warms up with
// start and stop pairs instead. The allocation counter is read after that warm-up and again after
// the timed loop, so the difference divided by the iterations leaves out setup.
class Spinner : public Component {
public:
    float angle = 0.f;
    void Update() override { angle += 1.f; }
};

class Ticker : public Component {
public:
    int resumes = 0;
    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
    // Never returns, like Tick, so a started routine lives until it is stopped or its owner goes
    // away.
    Routine Sleepy(float seconds) {
        for (;;) {
            co_await WaitSeconds(seconds);
            ++resumes;
        }
    }
};

void BM_FrameOf1000Updaters(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("Spinner").AddComponent<Spinner>();
    engine.RunFrames(3);  // warm: starts done, lists built
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
    // Rate plus invert gives elapsed time divided by callbacks: a 20 us frame over 1000 callbacks
    // reports 20 ns. The 1000 must match the number of spinners created above.
    state.counters["ns/callback"] =
        benchmark::Counter(frames * 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameOf1000Updaters);

void BM_10000RoutinesResumingEveryFrame(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    for (int i = 0; i < 100; ++i) {
        Ticker& t = scene.CreateGameObject("Ticker").AddComponent<Ticker>();
        for (int r = 0; r < 100; ++r) t.StartRoutine(t.Tick());
    }
    engine.RunFrames(3);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // The 10000 is 100 tickers times 100 routines; change it together with the loops above.
    state.counters["resumes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_10000RoutinesResumingEveryFrame);

void BM_10000RoutinesWaitingSeconds(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    for (int i = 0; i < 100; ++i) {
        Ticker& t = scene.CreateGameObject("Ticker").AddComponent<Ticker>();
        // Waits run from 0.05 to 0.14 s in ten steps, 1000 routines on each, which spreads the
        // wake-ups instead of having all 10000 expire together.
        for (int r = 0; r < 100; ++r) t.StartRoutine(t.Sleepy(0.05f + 0.01f * static_cast<float>(r % 10)));
    }
    engine.RunFrames(30);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_10000RoutinesWaitingSeconds);

void BM_StartRoutineFromWarmStorage(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    Ticker& t = scene.CreateGameObject("Ticker").AddComponent<Ticker>();
    for (int i = 0; i < 64; ++i) t.StopRoutine(t.StartRoutine(t.Tick()));
    const uint64_t before = bench::AllocationCount();
    // Stopping the routine within the same iteration keeps endless Tick routines from piling up as
    // the iteration count grows.
    for (auto _ : state) t.StopRoutine(t.StartRoutine(t.Tick()));
    state.counters["allocs/start"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartRoutineFromWarmStorage);

}  // namespace
}  // namespace ks
