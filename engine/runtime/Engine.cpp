/*
 * Runs the frame loop of the one live engine and owns its scene. Step fixes the order of a frame:
 * pending load, starts, physics steps, input, updates, routines, tweens, destroys, end of frame.
 * The registered systems are called in the order they were added, and scene changes asked for
 * through LoadScene wait in `pendingLoad_` until the next Step, so the scene is not swapped in the
 * middle of a frame by them.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/Log.h"

namespace ks {
namespace {
Engine* g_current = nullptr;
constexpr double kMaxFrame = 0.1;  // the windowed clock never jumps more than this
}  // namespace

Engine::Engine(EngineConfig config) : config_(config), rng_(config.seed) {
    // A second engine would take over the static facades and leave them empty when it goes.
    if (g_current) throw std::logic_error("Engine: another engine is still alive; only one runs at a time");
    if (config_.fps <= 0) config_.fps = 60;
    g_current = this;
}

Engine::~Engine() {
    // Comes before `g_current` is cleared, so code run while the scene dies can still reach the
    // engine.
    TearDownScene();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("Engine::Current: no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

// Only notes the name; a second call before the next frame replaces the first.
void Engine::LoadScene(std::string name) {
    pendingLoad_ = std::move(name);
}

Scene& Engine::CreateEmptyScene(std::string name) {
    ReplaceScene(std::make_unique<Scene>(std::move(name)));
    // Loops over systems go by index, so a system added from within a callback does not break
    // them, as it could an iterator.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded(*scene_);
    return *scene_;
}

void Engine::TearDownScene() {
    if (!scene_) return;
    // Systems are told first, while the scene and its objects are still whole.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(*scene_);
    // The dying scene stays reachable as the active one while its objects run OnDestroy.
    std::unique_ptr<Scene> old = std::move(scene_);
    dying_ = old.get();
    old.reset();
    dying_ = nullptr;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    TearDownScene();
    scene_ = std::move(next);
    scene_->Routines().SetClock(clock_.Time(), clock_.Frame());
}

void Engine::RunPendingLoad() {
    if (!pendingLoad_) return;
    std::string name = std::move(*pendingLoad_);
    // Cleared before the new scene is built, so a LoadScene called during loading is kept for the
    // next frame.
    pendingLoad_.reset();
    ReplaceScene(std::make_unique<Scene>(name));
    // After a failed load the new scene stays active with whatever it holds, and the systems are
    // still told of it.
    if (!sceneSource_ || !sceneSource_(*scene_, name)) Log::Error("Scene '" + name + "' couldn't be loaded");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded(*scene_);
}

void Engine::Frame() {
    Step(1.0, static_cast<double>(config_.fps));
}

void Engine::Frame(double unscaledDt) {
    // A pause of 0.5 s counts as 0.1, and a negative step as 0.
    Step(std::clamp(unscaledDt, 0.0, kMaxFrame), 1.0);
}

void Engine::Step(double stepNumerator, double stepDenominator) {
    clock_.BeginFrame(stepNumerator, stepDenominator, timeScale_);
    const double unscaledDt = clock_.UnscaledStep();
    unscaledDt_ = static_cast<float>(unscaledDt);
    dt_ = static_cast<float>(unscaledDt * timeScale_);
    RunPendingLoad();
    if (scene_) {
        Scene& scene = *scene_;
        scene.Routines().SetClock(clock_.Time(), clock_.Frame());
        scene.RunStarts();
        RunPhysicsSteps();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*scene_);
        scene_->RunUpdates();
        scene_->Routines().Step();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameTweens(*scene_, dt_);
        scene_->FlushDestroys();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame(*scene_);
    }
    clock_.EndFrame();
    // Waits started between frames (tools, tests) count from the coming frame's time and still resume in it.
    if (scene_) scene_->Routines().SetClock(clock_.Time(), clock_.Frame() - 1);
}

void Engine::RunPhysicsSteps() {
    const double step = config_.fixedDeltaTime;
    // The steps cover this frame's interval: a step runs once the frame's end reaches it.
    const double frameEnd = clock_.FrameEnd();
    // With a step of 0.02 s, frames of 1/60 s and both times from 0, the first frame ends at
    // 0.0167 and runs no step, the second ends at 0.0333 and runs one. The sixth ends at 0.1,
    // where the small slack lets the fifth step run despite rounding. The step must be above 0 for
    // the loop to end.
    while (physicsTime_ + step <= frameEnd + 1e-9) {
        physicsTime_ += step;
        inPhysicsStep_ = true;
        scene_->RunFixedUpdates();
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnPhysicsTweens(*scene_, static_cast<float>(step));
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnPhysicsStep(*scene_, static_cast<float>(step));
        inPhysicsStep_ = false;
    }
}

void Engine::RunFor(double seconds) {
    // The slack in the loop below keeps rounding from adding one frame too many.
    const double end = clock_.Time() + seconds;
    while (clock_.Time() + 1e-9 < end) Frame();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void Engine::AddSystem(EngineSystem* system) {
    // A system already in the list is not added again. Only the pointer is kept, so a system must
    // be removed before it is destroyed if the engine lives on.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

namespace SceneManager {
void LoadScene(const std::string& name) {
    Engine::Current().LoadScene(name);
}
Scene& ActiveScene() {
    Scene* scene = Engine::Current().ActiveScene();
    if (!scene) throw std::logic_error("SceneManager::ActiveScene: no scene is loaded");
    return *scene;
}
}  // namespace SceneManager

void Destroy(GameObject& object) {
    object.scene().Destroy(object);
}
void Destroy(Component& component) {
    component.scene().Destroy(component);
}
void DestroyImmediate(GameObject& object) {
    object.scene().DestroyImmediate(object);
}
void DestroyImmediate(Component& component) {
    component.scene().DestroyImmediate(component);
}

}  // namespace ks
