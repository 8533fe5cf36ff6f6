// Drawing: what a frame costs to turn into a draw list and to draw with OpenGL, beside the game logic of
// the same frames. Runs in a hidden window under SDL's offscreen driver (llvmpipe on a machine without a
// GPU, so the GL times are the software rasteriser's); skipped where no GL context can be made.
// - BM_BiggestLevelFrames: the bundled level with the largest template, started from the merge screen,
//   300 frames at the game's screen size; reports median and p99 of the logic and of the drawing.
// - BM_CrowdOf200Characters: 200 mannequins of 20 shapes each (4000 instances) under one camera.
// Goals: drawing allocates nothing per frame in steady state (allocs_per_frame of the draw list is 0), and
// a crowd of 200 characters builds its draw list in a small part of a 60 fps frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/GameRegistration.h"
#include "bench/support/AllocationCounter.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/services/DataFolder.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    Gl() {
        WindowOptions options;
        options.hidden = true;
        options.offscreen = true;
        window = Window::Open(options, error);
        std::string warning;
        if (window) renderer = GlRenderer::Create(error, warning);
    }
    ~Gl() { renderer.reset(); }
};

std::string AssetsRoot() {
    const char* assets = getenv("KS_ASSETS");
    return assets ? assets : "assets";
}

// The number of the level whose template file is largest ("Level 3" -> 3), or 1.
int BiggestLevel(const std::string& assets) {
    int best = 1;
    uintmax_t bestSize = 0;
    std::error_code ec;
    const std::regex number(R"((\d+))");
    for (const auto& entry : fs::directory_iterator(fs::path(assets) / "Levels/Prefabs", ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_search(name, m, number)) continue;
        if (entry.file_size(ec) > bestSize) {
            bestSize = entry.file_size(ec);
            best = std::stoi(m[1]);
        }
    }
    return best;
}

void BM_BiggestLevelFrames(benchmark::State& state) {
    Gl gl;
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL context: " + gl.error).c_str());
        return;
    }
    const std::string assets = AssetsRoot();
    const int level = BiggestLevel(assets);
    const fs::path data = fs::temp_directory_path() / "ks-render-bench";
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"ints": {"LevelIndex": )" << level << R"(}, "floats": {}})";
    std::ofstream(data / "GameData.json") << R"({"slotsData": []})";
    DataFolder::SetOverride(data.string());
    RegisterEngineTypes(TypeRegistry::Instance());
    RegisterGameTypes(TypeRegistry::Instance());
    AssetDatabase::SetRoot(assets);
    Log::SetStandardErrorEnabled(false);

    TweenSystem tweens;
    PhysicsSystem physics;
    InputSystem input;
    Engine engine;
    engine.AddSystem(&physics);
    engine.AddSystem(&input);
    engine.AddSystem(&tweens);
    engine.SetSceneSource(
        [](Scene& scene, const std::string& name) { return AssetDatabase::BuildScene(scene, name); });
    engine.LoadScene("Main");
    engine.RunFor(0.5);
    if (GameObject* start = engine.ActiveScene()->Find("Start Button"))
        if (auto* button = start->GetComponent<Button>()) button->Click();

    DrawListBuilder builder;
    DrawList list;
    std::vector<double> logic, drawing;
    size_t shapes = 0;
    std::string error;
    for (auto _ : state) {
        for (int frame = 0; frame < 300; ++frame) {
            const Clock::time_point t0 = Clock::now();
            engine.Frame();
            const Clock::time_point t1 = Clock::now();
            builder.Build(*engine.ActiveScene(), list);
            if (!gl.renderer->Draw(list, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            gl.renderer->Finish();
            const Clock::time_point t2 = Clock::now();
            logic.push_back(Millis(t1 - t0));
            drawing.push_back(Millis(t2 - t1));
            for (size_t v = 0; v < list.viewCount; ++v)
                shapes += list.views[v].solid.Count() + list.views[v].translucent.Count();
        }
    }
    state.counters["level"] = level;
    state.counters["logic_median_ms"] = Percentile(logic, 0.5);
    state.counters["logic_p99_ms"] = Percentile(logic, 0.99);
    state.counters["draw_median_ms"] = Percentile(drawing, 0.5);
    state.counters["draw_p99_ms"] = Percentile(drawing, 0.99);
    state.counters["shapes_per_frame"] =
        logic.empty() ? 0.0 : static_cast<double>(shapes) / static_cast<double>(logic.size());
    Log::SetStandardErrorEnabled(true);
    DataFolder::SetOverride("");
    fs::remove_all(data);
}
BENCHMARK(BM_BiggestLevelFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// A mannequin: 20 shapes on a small hierarchy of bones, as characters are authored.
void AddMannequin(Scene& scene, const Vector3& at) {
    GameObject& root = scene.CreateGameObject("Character");
    root.transform().SetPosition(at);
    Transform* parent = &root.transform();
    for (int i = 0; i < 20; ++i) {
        GameObject& bone = scene.CreateGameObject("Bone", i % 5 == 0 ? &root.transform() : parent);
        bone.transform().SetLocalPosition(Vector3(0.f, 0.1f, 0.f));
        bone.transform().SetLocalEulerAngles(Vector3(5.f * static_cast<float>(i), 0.f, 0.f));
        ShapeRenderer& shape = bone.AddComponent<ShapeRenderer>();
        shape.primitive = static_cast<ShapePrimitive>(i % 4);
        shape.size = Vector3(0.15f, 0.25f, 0.15f);
        shape.color = Color(0.2f + 0.03f * static_cast<float>(i), 0.4f, 0.6f, 1.f);
        parent = &bone.transform();
    }
}

void BM_CrowdOf200Characters(benchmark::State& state) {
    Gl gl;
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL context: " + gl.error).c_str());
        return;
    }
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Crowd");
    GameObject& eye = scene.CreateGameObject("Camera");
    eye.transform().SetPosition(Vector3(0, 8, -18));
    eye.transform().SetLocalEulerAngles(Vector3(20, 0, 0));
    eye.AddComponent<Camera>();
    for (int i = 0; i < 200; ++i)
        AddMannequin(scene,
                     Vector3(static_cast<float>(i % 20) - 10.f, 0.f, static_cast<float>(i / 20) * 1.5f));
    DrawListBuilder builder;
    DrawList list;
    std::string error;
    builder.Build(scene, list);  // the first frame sizes the lists
    std::vector<double> build, draw;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const uint64_t before = bench::AllocationCount();
        builder.Build(scene, list);
        allocations += bench::AllocationCount() - before;
        const Clock::time_point t1 = Clock::now();
        if (!gl.renderer->Draw(list, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        gl.renderer->Finish();
        build.push_back(Millis(t1 - t0));
        draw.push_back(Millis(Clock::now() - t1));
    }
    state.counters["instances"] = static_cast<double>(list.viewCount ? list.views[0].solid.Count() : 0);
    state.counters["build_median_ms"] = Percentile(build, 0.5);
    state.counters["draw_median_ms"] = Percentile(draw, 0.5);
    state.counters["draw_p99_ms"] = Percentile(draw, 0.99);
    state.counters["build_allocs_per_frame"] =
        build.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(build.size());
}
BENCHMARK(BM_CrowdOf200Characters)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ks
