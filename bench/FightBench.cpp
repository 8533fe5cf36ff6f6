// The bundled game as `kerbside --headless --autoplay --levels 8 --seed 1` plays it: the bot fights every
// level on the deterministic clock, and each frame's heap allocations are counted (operator new, and
// Bullet's own through its allocator hook, apart).
// Goal: no allocation per frame in a running fight once it is warm, none per shot, none per death.
// - The levels are played twice in one process, each time from a new data folder and a new engine with
//   seed 1, and the second time is measured: the first loads and caches the templates and settings.
// - A fight frame: one in which the level's game manager runs the fight before and after the frame.
//   It is warm from the level's first shot and first enemy death on (each level reloads the scene, so
//   its pools and lists start anew).
// - allocs/frame: operator new over the warm fight frames; bullet allocs/frame: Bullet's own, apart.
// - Two kinds of frame are also counted apart: spawn frames, in which the scene gained objects (a wave
//   starts and its enemies get their models and guns, or a pool ran dry and grew), and save frames, in
//   which the game-data file was written (the data store saves every 15 s). steady allocs/frame is over
//   the other warm fight frames; allocs/shot is what the steady frames in which a bullet was handed out
//   allocated, per bullet handed out, and allocs/death the same for the steady frames in which an enemy
//   died (a last death that starts the next wave makes a spawn frame, counted there).
// - The bot's own work (reading the screen, the finger) is not the game's and is left out of every count.
// - KS_ALLOC_TRACE=DEPTH prints where the warm fight frames' allocations come from: their call stacks
//   (DEPTH frames deep), most frequent first, for steady, spawn and save frames apart. KS_FIGHT_LEVELS=N
//   plays N levels (8 by default).
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/GameRegistration.h"
#include "autoplay/AutoplayBot.h"
#include "bench/support/AllocationCounter.h"
#include "core/GameManager.h"
#include "enemies/EnemyBase.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/services/DataFolder.h"
#include "engine/tween/TweenSystem.h"
#include "player/Bullet.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

using Counts = bench::AllocationCounts;

// --- KS_ALLOC_TRACE: call stacks of allocations ---
constexpr int kMaxDepth = 32;
constexpr int kHookFrames = 1;  // the hook itself
struct Stack {
    std::array<void*, kMaxDepth> pcs{};
    int depth = 0;
    bool operator<(const Stack& o) const {
        return std::lexicographical_compare(pcs.begin(), pcs.begin() + depth, o.pcs.begin(),
                                            o.pcs.begin() + o.depth);
    }
};
int g_traceDepth = 0;
bool g_recording = false;
std::vector<Stack> g_frameStacks;  // this frame's, kept only if the frame is a warm fight frame

void RecordStack(std::size_t) {
    if (!g_recording) return;
    Stack stack;
    void* pcs[kMaxDepth + kHookFrames];
    const int n = backtrace(pcs, std::min(kMaxDepth, g_traceDepth) + kHookFrames);
    for (int i = kHookFrames; i < n; ++i) stack.pcs[static_cast<size_t>(stack.depth++)] = pcs[i];
    g_frameStacks.push_back(stack);
}

std::string Name(void* pc) {
    char** names = backtrace_symbols(&pc, 1);
    std::string line = names ? names[0] : "?";
    std::free(names);
    // "binary(mangled+0x1f) [0x...]": the demangled function and its offset.
    const size_t open = line.find('('), plus = line.find('+', open), close = line.find(')', open);
    if (open == std::string::npos || plus == std::string::npos || close == std::string::npos ||
        plus == open + 1)
        return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (name.size() > 160) name = name.substr(0, 157) + "...";
    return name + line.substr(plus, close - plus);
}

// The function (demangled) and, for addr2line, the offset into its binary: "name+0x1f @0x2d3f30".
std::string Symbol(void* pc) {
    Dl_info info{};
    char offset[32] = "";
    if (dladdr(pc, &info) && info.dli_fbase)
        std::snprintf(
            offset, sizeof offset, " @%#lx",
            static_cast<unsigned long>(static_cast<char*>(pc) - static_cast<char*>(info.dli_fbase)));
    return Name(pc) + offset;
}

void PrintStacks(const std::string& kind, const std::map<Stack, uint64_t>& stacks) {
    std::vector<std::pair<uint64_t, const Stack*>> sorted;
    for (const auto& [stack, count] : stacks) sorted.emplace_back(count, &stack);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("\nWhere the warm %s frames allocate (%zu call stacks):\n", kind.c_str(), sorted.size());
    for (const auto& [count, stack] : sorted) {
        std::printf("%llu allocations:\n", static_cast<unsigned long long>(count));
        bool counting = true;  // the counter's own frames (operator new and what it inlined) go first
        for (int i = 0; i < stack->depth; ++i) {
            const std::string symbol = Symbol(stack->pcs[static_cast<size_t>(i)]);
            if (counting && symbol.find("operator new") != std::string::npos) continue;
            counting = false;
            std::printf("    %s\n", symbol.c_str());
        }
    }
}

// --- the run ---

// The bot as the run's input source, its own allocations counted apart from the game's.
class CountedBot final : public InputSource {
public:
    explicit CountedBot(int levels) : bot_(levels, false) {}
    void FeedInput(Scene& scene) override {
        const bool recording = g_recording;
        g_recording = false;
        const Counts before = Counts::Now();
        bot_.FeedInput(scene);
        own_ += Counts::Now() - before;
        g_recording = recording;
    }
    autoplay::AutoplayBot& Bot() { return bot_; }
    Counts Own() const { return own_; }

private:
    autoplay::AutoplayBot bot_;
    Counts own_;
};

struct LevelStats {
    int fightFrames = 0, warmFrames = 0, spawnFrames = 0, saveFrames = 0, steadyFrames = 0;
    Counts fight, warm, shotFrames, deathFrames, spawns, saves, steady;
    int shots = 0, deaths = 0, warmShots = 0, warmDeaths = 0, steadyShots = 0, steadyDeaths = 0;
};

// Watches the scene between frames: bullets handed out, enemies dying.
class FightWatch {
public:
    // A new scene (level): forget the last one's objects.
    void Reset() {
        bulletActive_.clear();
        dead_.clear();
    }
    void Look(const Scene& scene, int& shots, int& deaths) {
        shots = deaths = 0;
        for (Bullet* bullet : scene.FindObjectsOfType<Bullet>(true)) {
            const bool active = bullet->gameObject().ActiveInHierarchy();
            auto [it, added] = bulletActive_.try_emplace(bullet->GetInstanceID(), false);
            if (active && !it->second) ++shots;
            it->second = active;
            (void)added;
        }
        for (EnemyBase* enemy : scene.FindObjectsOfType<EnemyBase>(true))
            if (enemy->Died() && dead_.insert(enemy->GetInstanceID()).second) ++deaths;
    }

private:
    std::unordered_map<int, bool> bulletActive_;
    std::unordered_set<int> dead_;
};

// When the game-data file was last replaced (saves write a new file over the old one).
struct FileStamp {
    ino_t inode = 0;
    timespec modified{};
    static FileStamp Of(const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) return {};
        return {info.st_ino, info.st_mtim};
    }
    bool operator==(const FileStamp& o) const {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

bool Fighting(const Scene* scene) {
    const GameManager* manager = scene ? scene->FindFirstObjectOfType<GameManager>() : nullptr;
    return manager && manager->ExecuteGame();
}

struct RunResult {
    std::vector<LevelStats> levels;
    Counts bot;
    std::string table;
    std::map<std::string, std::map<Stack, uint64_t>> stacks;  // by kind of frame: steady, spawn, save
};

RunResult PlayLevels(int levels, bool record) {
    const fs::path root = fs::path(__FILE__).parent_path().parent_path();
    std::string dataDir = (fs::temp_directory_path() / "ks-fightbench-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) std::abort();
    DataFolder::SetOverride(dataDir);
    // Once per process: setting the root again would empty the asset cache the first time through filled.
    static const bool registered = [&root] {
        TypeRegistry& registry = TypeRegistry::Instance();
        RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        return AssetDatabase::SetRoot((root / "assets").string());
    }();
    if (!registered) std::abort();

    RunResult result;
    {
        EngineConfig config;
        config.seed = 1;
        config.fixedDeltaTime = ProjectSettings::Current().fixedTimestep;
        TweenSystem tweens;
        PhysicsSystem physics;
        InputSystem input;
        CountedBot bot(levels);
        input.AddSource(&bot);
        Engine engine(config);
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
        engine.AddSystem(&tweens);
        engine.SetSceneSource([](Scene& scene, const std::string& name) {
            AssetError error;
            if (AssetDatabase::BuildScene(scene, name, &error)) return true;
            Log::Error(error.Message());
            return false;
        });
        engine.LoadScene("Main");

        FightWatch watch;
        size_t row = 0;
        bool sawShot = false, sawDeath = false;
        g_frameStacks.reserve(1 << 16);
        const double limit = bot.Bot().TimeLimit();
        const std::string dataFile = DataFolder::Path() + "/GameData.json";
        FileStamp saved = FileStamp::Of(dataFile);
        while (!bot.Bot().Finished() && engine.GameTime() < limit) {
            const bool fightBefore = Fighting(engine.ActiveScene());
            const Scene* sceneBefore = engine.ActiveScene();
            const size_t objectsBefore = sceneBefore ? sceneBefore->ObjectCount() : 0;
            const bool warm = fightBefore && sawShot && sawDeath;
            const Counts botBefore = bot.Own();
            g_frameStacks.clear();
            g_recording = record && warm && g_traceDepth > 0;
            const Counts before = Counts::Now();
            engine.Frame();
            const Counts frame = (Counts::Now() - before) - (bot.Own() - botBefore);
            g_recording = false;

            if (bot.Bot().Rows().size() != row) {
                // The bot began a new level: this frame loaded its scene.
                row = bot.Bot().Rows().size();
                result.levels.emplace_back();
                watch.Reset();
                sawShot = sawDeath = false;
            }
            Scene* scene = engine.ActiveScene();
            const FileStamp stamp = FileStamp::Of(dataFile);
            const bool save = !(stamp == saved);
            saved = stamp;
            if (result.levels.empty() || !scene) continue;
            const bool spawn = scene == sceneBefore && scene->ObjectCount() > objectsBefore;
            int shots = 0, deaths = 0;
            watch.Look(*scene, shots, deaths);
            LevelStats& level = result.levels.back();
            level.shots += shots;
            level.deaths += deaths;
            if (!fightBefore || scene != sceneBefore || !Fighting(scene)) continue;
            ++level.fightFrames;
            level.fight += frame;
            if (warm) {
                ++level.warmFrames;
                level.warm += frame;
                level.warmShots += shots;
                level.warmDeaths += deaths;
                if (spawn) {
                    ++level.spawnFrames;
                    level.spawns += frame;
                } else if (save) {
                    ++level.saveFrames;
                    level.saves += frame;
                } else {
                    ++level.steadyFrames;
                    level.steady += frame;
                    level.steadyShots += shots;
                    level.steadyDeaths += deaths;
                    if (shots) level.shotFrames += frame;
                    if (deaths) level.deathFrames += frame;
                }
                auto& stacks = result.stacks[spawn ? "spawn" : save ? "save" : "steady"];
                for (const Stack& stack : g_frameStacks) ++stacks[stack];
            }
            sawShot = sawShot || shots > 0;
            sawDeath = sawDeath || deaths > 0;
        }
        result.bot = bot.Own();
        result.table = bot.Bot().Table();
        input.RemoveSource(&bot);
    }
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    return result;
}

double PerUnit(uint64_t count, int units) {
    return units > 0 ? static_cast<double>(count) / units : 0.0;
}

void BM_FightLevels(benchmark::State& state) {
    const char* levelsText = std::getenv("KS_FIGHT_LEVELS");
    const int levels = levelsText ? std::atoi(levelsText) : 8;
    const char* depthText = std::getenv("KS_ALLOC_TRACE");
    g_traceDepth = depthText ? std::clamp(std::atoi(depthText), 1, kMaxDepth) : 0;
    if (g_traceDepth > 0) {
        void* warmUp[1];
        backtrace(warmUp, 1);  // loads the unwinder before the first recorded allocation
        bench::SetAllocationHook(RecordStack);
    }
    RunResult run;
    for (auto _ : state) {
        const RunResult first = PlayLevels(levels, false);
        run = PlayLevels(levels, true);
        if (run.table != first.table) state.SkipWithError("the second time through played differently");
    }
    bench::SetAllocationHook(nullptr);

    LevelStats total;
    std::printf("%s\n", run.table.c_str());
    std::printf(
        "level  warm frames  allocs/frame  steady frames  allocs/frame  shots  allocs/shot  deaths  "
        "allocs/death  spawns  allocs/spawn  saves  allocs/save  bullet/frame\n");
    for (size_t i = 0; i < run.levels.size(); ++i) {
        const LevelStats& l = run.levels[i];
        std::printf(
            "%5zu  %11d  %12.3f  %13d  %12.3f  %5d  %11.3f  %6d  %12.3f  %6d  %12.1f  %5d  %11.1f  %12.3f\n",
            i + 1, l.warmFrames, PerUnit(l.warm.ops, l.warmFrames), l.steadyFrames,
            PerUnit(l.steady.ops, l.steadyFrames), l.steadyShots, PerUnit(l.shotFrames.ops, l.steadyShots),
            l.steadyDeaths, PerUnit(l.deathFrames.ops, l.steadyDeaths), l.spawnFrames,
            PerUnit(l.spawns.ops, l.spawnFrames), l.saveFrames, PerUnit(l.saves.ops, l.saveFrames),
            PerUnit(l.warm.bullet, l.warmFrames));
        total.fightFrames += l.fightFrames;
        total.warmFrames += l.warmFrames;
        total.steadyFrames += l.steadyFrames;
        total.spawnFrames += l.spawnFrames;
        total.saveFrames += l.saveFrames;
        total.fight += l.fight;
        total.warm += l.warm;
        total.steady += l.steady;
        total.spawns += l.spawns;
        total.saves += l.saves;
        total.shotFrames += l.shotFrames;
        total.deathFrames += l.deathFrames;
        total.steadyShots += l.steadyShots;
        total.steadyDeaths += l.steadyDeaths;
    }
    if (g_traceDepth > 0)
        for (const char* kind : {"steady", "spawn", "save"}) PrintStacks(kind, run.stacks[kind]);

    state.counters["levels"] = static_cast<double>(run.levels.size());
    state.counters["warm frames"] = total.warmFrames;
    state.counters["allocs/frame"] = PerUnit(total.warm.ops, total.warmFrames);
    state.counters["steady allocs/frame"] = PerUnit(total.steady.ops, total.steadyFrames);
    state.counters["allocs/shot"] = PerUnit(total.shotFrames.ops, total.steadyShots);
    state.counters["allocs/death"] = PerUnit(total.deathFrames.ops, total.steadyDeaths);
    state.counters["allocs/spawn"] = PerUnit(total.spawns.ops, total.spawnFrames);
    state.counters["allocs/save"] = PerUnit(total.saves.ops, total.saveFrames);
    state.counters["bullet allocs/frame"] = PerUnit(total.warm.bullet, total.warmFrames);
    state.counters["bullet steady allocs/frame"] = PerUnit(total.steady.bullet, total.steadyFrames);
    state.counters["bullet allocs/shot"] = PerUnit(total.shotFrames.bullet, total.steadyShots);
    state.counters["bullet allocs/death"] = PerUnit(total.deathFrames.bullet, total.steadyDeaths);
    state.counters["cold fight allocs"] = static_cast<double>(total.fight.ops - total.warm.ops);
}
BENCHMARK(BM_FightLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ks
