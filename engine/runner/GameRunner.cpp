#include "engine/runner/GameRunner.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <random>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runner/ScenarioPlayer.h"
#include "engine/runner/TraceFile.h"
#include "engine/runtime/Engine.h"
#include "engine/services/DataFolder.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/Haptics.h"
#include "engine/services/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"

namespace ks {
namespace {

const char* PulseName(Haptics::Pulse pulse) {
    return pulse == Haptics::Pulse::Selection ? "Selection" : "LightImpact";
}

// Preference writes and haptic pulses go into the trace while it is on.
void WirePlatformTrace() {
    PreferenceStore::SetWriteListener([](const PrefWrite& w) {
        if (!Trace::On()) return;
        switch (w.kind) {
            case PrefWrite::Kind::Int:
                Trace::Prefs(w.key, w.intValue);
                break;
            case PrefWrite::Kind::Float:
                Trace::Prefs(w.key, w.floatValue);
                break;
            case PrefWrite::Kind::Deleted:
                Trace::Prefs(w.key, nullptr);
                break;
        }
    });
    Haptics::SetListener([](Haptics::Pulse pulse) {
        if (Trace::On()) Trace::Event("haptics", {{"pulse", PulseName(pulse)}});
    });
}

void UnwirePlatformTrace() {
    PreferenceStore::SetWriteListener(nullptr);
    Haptics::SetListener(nullptr);
}

uint64_t ChooseSeed(const RunOptions& options) {
    if (options.seed) return *options.seed;
    if (options.headless) return 1;
    return std::random_device{}();
}

bool WriteDump(const Scene* scene, const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        Log::Error(path + ": the scene dump cannot be written");
        return false;
    }
    if (scene) out << AssetWriter::WriteScene(*scene) << '\n';
    return static_cast<bool>(out);
}

}  // namespace

int RunGame(const RunOptions& options, const GameHooks& hooks) {
    if (options.autoplay && !hooks.autoplay) {
        std::fprintf(stderr, "kerbside: this program has no autoplay\n");
        return 2;
    }
    std::optional<Scenario> scenario;
    if (!options.script.empty()) {
        Scenario loaded;
        std::string error;
        if (!LoadScenario(options.script, loaded, error)) {
            std::fprintf(stderr, "kerbside: %s\n", error.c_str());
            return 2;
        }
        // A step the run cannot reach would be skipped without a word; the script says more than it does.
        if (std::string beyond =
                StepBeyondRun(loaded, RunLength(options.duration, &loaded), 1.0 / options.fps);
            !beyond.empty()) {
            std::fprintf(stderr, "kerbside: %s: %s\n", options.script.c_str(), beyond.c_str());
            return 2;
        }
        scenario = std::move(loaded);
    }

    TraceFile trace;
    if (std::string error; !trace.Open(options.trace, error)) {
        std::fprintf(stderr, "kerbside: %s\n", error.c_str());
        return 2;
    }
    if (scenario) trace.WatchFor(scenario->until);
    if (!options.trace.empty() || (scenario && scenario->until)) Trace::SetSink(&trace);

    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    // Held until the run ends, before anything reads or writes a save.
    DataFolderLock dataLock;
    std::string lockError;
    switch (dataLock.Acquire(DataFolder::Path(), lockError)) {
        case DataFolderLock::Result::Held:
            break;
        case DataFolderLock::Result::InUse:
            std::fprintf(stderr, "kerbside: %s\n", lockError.c_str());
            Trace::SetSink(nullptr);
            return 2;
        case DataFolderLock::Result::Unavailable:
            Log::Warning(lockError);
            break;
    }
    WirePlatformTrace();

    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterEngineTypes(registry);
    if (hooks.registerTypes) hooks.registerTypes(registry);

    int status = 0;
    {
        AssetError assetError;
        if (!AssetDatabase::SetRoot(options.assets, &assetError)) {
            std::fprintf(stderr, "kerbside: %s\n", assetError.Message().c_str());
            status = 1;
        }
    }
    if (status == 0) {
        if (!options.headless) Log::Info("This build has no window; running headless");
        EngineConfig config;
        config.fps = options.fps;
        config.seed = ChooseSeed(options);
        config.fixedDeltaTime = ProjectSettings::Current().fixedTimestep;
        // The systems outlive the engine: its scene is torn down (and the systems told) in its destructor.
        TweenSystem tweens;
        PhysicsSystem physics;
        InputSystem input;
        std::optional<ScenarioPlayer> player;
        if (scenario) {
            player.emplace(*scenario);
            input.AddSource(&*player);
        }
        std::unique_ptr<RunPilot> pilot = options.autoplay ? hooks.autoplay(options) : nullptr;
        if (pilot) input.AddSource(pilot.get());
        Engine engine(config);
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
        engine.AddSystem(&tweens);
        engine.SetSceneSource([](Scene& scene, const std::string& name) {
            // The load is traced before the scene's creation steps, so their lines follow it.
            if (Trace::On()) Trace::Scene(name);
            AssetError error;
            if (AssetDatabase::BuildScene(scene, name, &error)) return true;
            Log::Error(error.Message());
            return false;
        });
        engine.LoadScene(hooks.firstScene);

        const double duration = pilot && !options.duration
                                    ? pilot->TimeLimit()
                                    : RunLength(options.duration, scenario ? &*scenario : nullptr);
        while (engine.GameTime() + 1e-9 < duration && !(pilot && pilot->Finished())) {
            engine.Frame();
            if (player && player->Failed()) {
                std::fprintf(stderr, "kerbside: %s\n", player->Failure().c_str());
                status = 1;
                break;
            }
            if (trace.Matched()) break;
        }
        if (status == 0)
            std::fprintf(stderr, "kerbside: ran %.2f game seconds (%llu frames)%s\n", engine.GameTime(),
                         static_cast<unsigned long long>(engine.FrameCount()),
                         trace.Matched() ? ", stopped on the script's until" : "");
        if (pilot) status = pilot->Finish();
        if (!options.dumpScene.empty() && !WriteDump(engine.ActiveScene(), options.dumpScene) && status == 0)
            status = 1;
        input.RemoveSource(player ? &*player : nullptr);
        input.RemoveSource(pilot.get());
        // The engine and its scene go now, while the systems and the trace still listen.
    }
    trace.Flush();
    Trace::SetSink(nullptr);
    UnwirePlatformTrace();
    return status;
}

}  // namespace ks
