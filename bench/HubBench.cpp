// The event hub: the cost of a raise and of a query, with and without the trace.
// Goal: no heap allocation per raise or query, traced or not (a raise shares the list value, it does
// not copy it).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "core/ActionManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Trace.h"

namespace ks {
namespace {

class Aimer : public Component {
public:
    int calls = 0;
    void OnAimActive(bool) { ++calls; }
    Transform* Answer() { return &transform(); }
};

// A sink that drops lines, so the benchmark measures building them.
class NullSink final : public TraceSink {
public:
    void WriteLine(std::string_view) override {}
};

void BM_RaiseWithTenHandlers(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    NullSink sink;
    if (state.range(0)) Trace::SetSink(&sink);
    for (int i = 0; i < 10; ++i) {
        Aimer& aimer = scene.CreateGameObject("Aimer").AddComponent<Aimer>();
        ActionManager::AimActive.Add(aimer, &Aimer::OnAimActive);
    }
    ActionManager::AimActive.Raise(true);  // warm the trace buffer
    const uint64_t before = bench::AllocationCount();
    bool value = false;
    for (auto _ : state) {
        ActionManager::AimActive.Raise(value);
        value = !value;
    }
    state.counters["allocs/raise"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    Trace::SetSink(nullptr);
    ActionManager::ClearActionManagerData();
}
BENCHMARK(BM_RaiseWithTenHandlers)->Arg(0)->Arg(1)->ArgName("traced");

// Half of the owners die before the raises: the first raise drops their handlers in place (freeing,
// never allocating), the rest walk the live half.
void BM_RaiseAfterHalfTheOwnersDied(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    std::vector<Aimer*> dying;
    for (int i = 0; i < 10; ++i) {
        Aimer& aimer = scene.CreateGameObject("Aimer").AddComponent<Aimer>();
        ActionManager::AimActive.Add(aimer, &Aimer::OnAimActive);
        if (i % 2) dying.push_back(&aimer);
    }
    for (Aimer* aimer : dying) DestroyImmediate(*aimer);
    const uint64_t before = bench::AllocationCount();
    bool value = false;
    for (auto _ : state) {
        ActionManager::AimActive.Raise(value);
        value = !value;
    }
    state.counters["allocs/raise"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    ActionManager::ClearActionManagerData();
}
BENCHMARK(BM_RaiseAfterHalfTheOwnersDied);

void BM_QueryOneProvider(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    Aimer& player = scene.CreateGameObject("Player").AddComponent<Aimer>();
    ActionManager::GetPlayerTransform.Add(player, &Aimer::Answer);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(ActionManager::GetPlayerTransform.Call());
    state.counters["allocs/query"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    ActionManager::ClearActionManagerData();
}
BENCHMARK(BM_QueryOneProvider);

}  // namespace
}  // namespace ks
