#include "engine/runner/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DrawSystem.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInput.h"
#include "engine/runner/FrameMeter.h"
#include "engine/runner/FrameStats.h"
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

// The window and its renderer, when the run draws at all.
struct Display {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer>
        renderer;  // declared last: it goes before the window, whose GL context it uses
};

// Opens what the run needs to draw; false with a one-line reason when there is no display.
bool OpenDisplay(const RunOptions& options, Display& display, std::string& error) {
    WindowOptions windowOptions;
    windowOptions.hidden = options.headless;
    windowOptions.offscreen = options.headless;
    display.window = Window::Open(windowOptions, error);
    if (!display.window) return false;
    std::string warning;
    display.renderer = GlRenderer::Create(error, warning);
    if (!display.renderer) {
        error = "the window cannot draw: " + error;
        return false;
    }
    if (!warning.empty()) std::fprintf(stderr, "kerbside: %s\n", warning.c_str());
    return true;
}

std::vector<ScreenshotRequest> Requests(const RunOptions& options) {
    std::vector<ScreenshotRequest> out;
    for (const ScreenshotOption& s : options.screenshots) out.push_back({s.file, s.at});
    return out;
}

// What ends the frame loop.
struct FrameLoop {
    bool realClock = false;
    std::optional<double> duration;  // game seconds; none: until the window closes
    const WindowInput* window = nullptr;
    const ScenarioPlayer* script = nullptr;
    const TraceFile* trace = nullptr;
    const RunPilot* pilot = nullptr;  // --autoplay: the run ends when the pilot is finished
    FrameMeter* meter = nullptr;      // --stats
};

// Runs frames until the duration, the window's close, a failed script or the script's until; returns
// true when the script failed (and says why).
bool RunFrames(Engine& engine, const FrameLoop& loop) {
    using Clock = std::chrono::steady_clock;
    // A driver without vsync (or one that claims it and does not wait) would spin through frames as fast
    // as it can: no frame starts sooner than a 60th of a second after the last one.
    constexpr std::chrono::microseconds kShortestFrame(16000);
    Clock::time_point last = Clock::now();
    bool first = true;
    while ((!loop.duration || engine.GameTime() + 1e-9 < *loop.duration) &&
           !(loop.pilot && loop.pilot->Finished())) {
        double dt = 0;
        if (loop.realClock) {
            // The time since the last frame (the engine clamps it to 0.1 s).
            if (!first) std::this_thread::sleep_until(last + kShortestFrame);
            const Clock::time_point now = Clock::now();
            dt = first ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
            last = now;
            first = false;
        }
        if (loop.meter) loop.meter->BeginFrame();
        if (loop.realClock)
            engine.Frame(dt);
        else
            engine.Frame();
        if (loop.meter) loop.meter->EndFrame();
        if (loop.window && loop.window->QuitRequested()) return false;
        if (loop.script && loop.script->Failed()) {
            std::fprintf(stderr, "kerbside: %s\n", loop.script->Failure().c_str());
            return true;
        }
        if (loop.trace->Matched()) return false;
    }
    return false;
}

// Samples --stats keeps per series at most (8 MB each); a longer run is thinned to fit (FrameStats.h).
constexpr size_t kMostStatsSamples = size_t(1) << 21;
// Storage for a run of no set length (a window): it is thinned as it fills.
constexpr size_t kOpenEndedStatsSamples = size_t(1) << 16;

size_t StatsStorage(const std::optional<double>& duration, int fps) {
    if (!duration) return kOpenEndedStatsSamples;
    const double frames = *duration * fps + 2;
    return frames >= static_cast<double>(kMostStatsSamples) ? kMostStatsSamples : static_cast<size_t>(frames);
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

    // A window, or the hidden one of headless screenshots, opens before anything else is set up.
    const bool windowed = !options.headless;
    Display display;
    if (windowed || !options.screenshots.empty()) {
        if (std::string error; !OpenDisplay(options, display, error)) {
            std::fprintf(stderr, "kerbside: %s%s\n", error.c_str(), windowed ? " (run with --headless)" : "");
            return 2;
        }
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
    if (status == 0 && hooks.prepare) {
        if (std::string error; !hooks.prepare(options, error)) {
            std::fprintf(stderr, "kerbside: %s\n", error.c_str());
            status = 2;
        }
    }
    if (status == 0) {
        EngineConfig config;
        config.fps = options.fps;
        config.seed = ChooseSeed(options);
        config.fixedDeltaTime = ProjectSettings::Current().fixedTimestep;
        // The systems outlive the engine: its scene is torn down (and the systems told) in its destructor.
        TweenSystem tweens;
        PhysicsSystem physics;
        InputSystem input;
        // --stats: the meter, and stand-ins that leave the script's or pilot's input and the drawing out.
        std::optional<FrameStats> stats;
        std::optional<FrameMeter> meter;
        std::optional<LeftOutSource> scriptInput, pilotInput;
        std::optional<LeftOutSystem> drawing;
        if (options.stats) {
            stats.emplace(hooks.statsPhase, static_cast<bool>(hooks.heapAllocations));
            std::function<bool()> inPhase;
            if (hooks.inStatsPhase)
                inPhase = [&hooks] {
                    const Engine* engine = Engine::CurrentOrNull();
                    const Scene* scene = engine ? engine->ActiveScene() : nullptr;
                    return scene && hooks.inStatsPhase(*scene);
                };
            meter.emplace(*stats, hooks.heapAllocations, std::move(inPhase));
        }
        std::optional<ScenarioPlayer> player;
        InputSource* scriptSource = nullptr;
        if (scenario) {
            player.emplace(*scenario);
            scriptSource = &*player;
            if (meter) scriptSource = &scriptInput.emplace(*meter, *player, true);
            input.AddSource(scriptSource);
        }
        std::unique_ptr<RunPilot> pilot = options.autoplay ? hooks.autoplay(options) : nullptr;
        InputSource* pilotSource = pilot.get();
        if (pilot && meter) pilotSource = &pilotInput.emplace(*meter, *pilot, true);
        if (pilotSource) input.AddSource(pilotSource);
        std::optional<WindowInput> mouse;
        std::optional<DrawSystem> draw;
        if (display.window) {
            draw.emplace(*display.renderer, windowed ? display.window.get() : nullptr, Requests(options));
            if (windowed) {
                int width = 0, height = 0;
                display.window->Size(width, height);
                mouse.emplace(width, height);
                input.AddSource(&*mouse);
            }
        }
        Engine engine(config);
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
        engine.AddSystem(&tweens);
        if (draw)
            engine.AddSystem(meter ? &drawing.emplace(*meter, *draw) : static_cast<EngineSystem*>(&*draw));
        engine.SetSceneSource([](Scene& scene, const std::string& name) {
            // The load is traced before the scene's creation steps, so their lines follow it.
            if (Trace::On()) Trace::Scene(name);
            AssetError error;
            if (AssetDatabase::BuildScene(scene, name, &error)) return true;
            Log::Error(error.Message());
            return false;
        });
        engine.LoadScene(hooks.firstScene);

        // A window without a set length runs until it is closed.
        std::optional<double> duration;
        if (pilot && !options.duration)
            duration = pilot->TimeLimit();
        else if (options.duration || (scenario && scenario->duration) || !windowed)
            duration = RunLength(options.duration, scenario ? &*scenario : nullptr);
        if (stats) stats->Reserve(StatsStorage(duration, options.fps));
        if (meter) meter->BeginLoop();
        const double loopStart = engine.GameTime();
        if (RunFrames(engine, {windowed, duration, mouse ? &*mouse : nullptr, player ? &*player : nullptr,
                               &trace, pilot.get(), meter ? &*meter : nullptr}))
            status = 1;
        if (meter) meter->EndLoop(engine.GameTime() - loopStart);
        if (status == 0)
            std::fprintf(stderr, "kerbside: ran %.2f game seconds (%llu frames, seed %llu)%s\n",
                         engine.GameTime(), static_cast<unsigned long long>(engine.FrameCount()),
                         static_cast<unsigned long long>(config.seed),
                         trace.Matched() ? ", stopped on the script's until" : "");
        if (draw) {
            for (const ScreenshotRequest& shot : draw->Pending())
                std::fprintf(stderr, "kerbside: %s: not written, the run ended at %.2f s before %.2f s\n",
                             shot.file.c_str(), engine.GameTime(), shot.at);
            if (draw->Failed() > 0 || !draw->Pending().empty()) status = status == 0 ? 1 : status;
        }
        if (pilot && pilot->Finish() != 0 && status == 0) status = 1;
        if (stats) {
            std::fputs(stats->Report().c_str(), stdout);
            std::fflush(stdout);
        }
        if (!options.dumpScene.empty() && !WriteDump(engine.ActiveScene(), options.dumpScene) && status == 0)
            status = 1;
        input.RemoveSource(scriptSource);
        input.RemoveSource(pilotSource);
        input.RemoveSource(mouse ? &*mouse : nullptr);
        // The engine and its scene go now, while the systems and the trace still listen.
    }
    trace.Flush();
    Trace::SetSink(nullptr);
    UnwirePlatformTrace();
    return status;
}

}  // namespace ks
