// The save files at sizes far beyond the game's own: a prefs.json of 100,000 keys (about 3 MB) and a
// GameData.json of about 10 MB, read at start-up and written on every change.
// Goal: each read or write takes well under a second, growing linearly with the file (the JSON reader
// once took 54 s for a 4.3 MB prefs.json: a lookup per key that was linear in the keys before it).
// The game's own save (DataJson::WriteToJson, a grid of 14 slots as a fight has it, every 15 s and on each
// change) is also measured whole, file replacement included, and unchanged (skipped after its check):
// allocs/save is 0 once it is warm, either way.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/EngineTypes.h"
#include "engine/assets/RecordJson.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "persistence/DataJson.h"
#include "persistence/GameData.h"
#include "persistence/PersistenceTypes.h"

namespace ks {
namespace {

// A folder of its own for the run, removed at the end.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        path = (std::filesystem::temp_directory_path() / ("ks-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

std::string PrefsText(int keys) {
    std::string text = "{\n    \"ints\": {\n";
    for (int i = 0; i < keys; ++i)
        text +=
            "        \"Key" + std::to_string(i) + "\": " + std::to_string(i) + (i + 1 < keys ? ",\n" : "\n");
    return text + "    },\n    \"floats\": {}\n}\n";
}

void BM_ReadPrefsJson(benchmark::State& state) {
    BenchFolder folder;
    const std::string text = PrefsText(static_cast<int>(state.range(0)));
    Files::WriteAtomic(folder.path + "/prefs.json", text);
    for (auto _ : state) {
        PreferenceStore store(folder.path);
        benchmark::DoNotOptimize(store.GetInt("Key7"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadPrefsJson)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One SetInt: the whole file is written (and synced) again.
void BM_WriteOnePreference(benchmark::State& state) {
    BenchFolder folder;
    Files::WriteAtomic(folder.path + "/prefs.json", PrefsText(static_cast<int>(state.range(0))));
    PreferenceStore store(folder.path);
    int value = 0;
    for (auto _ : state) store.SetInt("LevelIndex", ++value);
}
BENCHMARK(BM_WriteOnePreference)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// GameData.json as the game writes it, with `slots` entries (100 bytes each).
void BM_ReadGameData(benchmark::State& state) {
    RegisterEngineTypes(TypeRegistry::Instance());
    RegisterPersistenceTypes(TypeRegistry::Instance());
    GameData data;
    for (int i = 0; i < state.range(0); ++i)
        data.slotsData.push_back({i % 3 == 0, i, i % 7, MergableType::Outfit});
    const std::string text = RecordJson::Write(data);
    for (auto _ : state) {
        GameData back;
        benchmark::DoNotOptimize(RecordJson::Read(text, back));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadGameData)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// GameData.json written as the game saves it, `slots` entries, after one warm-up save. With range(1) set,
// each save changes a slot's level first (a merge), so that every save replaces the file; without, every
// save finds the record as last written and is skipped after its check.
void BM_SaveGameData(benchmark::State& state) {
    RegisterEngineTypes(TypeRegistry::Instance());
    RegisterPersistenceTypes(TypeRegistry::Instance());
    BenchFolder folder;
    DataFolder::SetOverride(folder.path);
    GameData data;
    for (int i = 0; i < state.range(0); ++i)
        data.slotsData.push_back({i % 3 == 0, i, i % 7, MergableType::Outfit});
    const bool changing = state.range(1) != 0;
    DataJson::WriteToJson(data);
    if (changing) {  // both texts warm
        data.slotsData[0].dragableLevel ^= 1;
        DataJson::WriteToJson(data);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        if (changing) data.slotsData[0].dragableLevel ^= 1;  // same length: the text keeps its size
        DataJson::WriteToJson(data);
    }
    state.counters["allocs/save"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    DataFolder::SetOverride("");
}
BENCHMARK(BM_SaveGameData)
    ->ArgNames({"slots", "changed"})
    ->Args({14, 1})
    ->Args({14, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ks
