#pragma once
// Engine: the frame loop, the active scene and the systems that hook into the frame.
//
// One frame (the order is fixed; systems hook into the marked steps):
//   1. A scene load asked for in the previous frame happens: systems' OnSceneUnloading, the old scene is
//      destroyed (routines, delayed calls and scene services with it), the new one is built by the scene
//      source and woken (creation steps in hierarchy order), then systems' OnSceneLoaded.
//   2. Start of components that have not started, in the order they were enabled.
//   3. Physics steps of FixedDeltaTime, as many as the game time asks for. Each: FixedUpdate of components,
//      systems' OnPhysicsTweens, then systems' OnPhysicsStep (bodies follow, simulate, write back, triggers).
//   4. systems' OnInput: the platform sets the pointer and keys; presses are dispatched.
//   5. Update of components.
//   6. Routines and delayed calls whose time has come resume.
//   7. systems' OnFrameTweens.
//   8. Deferred destroys happen; systems' OnEndOfFrame (drawing, where there is a window).
// The game clock then advances by dt = 1/fps (headless) times the time scale; game time is counted from
// the frame number (GameClock.h), so it never drifts from frame / fps.
// Only one Engine exists at a time; the static facades (Time, Destroy, LoadScene...) use it. Building a
// second one while another lives throws std::logic_error, as do the facades with no engine or no scene:
// these are programming errors, and they fail loudly in every build.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/GameClock.h"
#include "engine/runtime/Random.h"
#include "engine/scene/Scene.h"

namespace ks {

// Hooks into the frame; a system is not owned by the engine and must be removed before it dies.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnPhysicsTweens(Scene& /*scene*/, float /*step*/) {}
    virtual void OnPhysicsStep(Scene& /*scene*/, float /*step*/) {}
    virtual void OnInput(Scene& /*scene*/) {}
    virtual void OnFrameTweens(Scene& /*scene*/, float /*dt*/) {}
    virtual void OnEndOfFrame(Scene& /*scene*/) {}
};

// Builds a scene by name; returns false when it knows no scene of that name.
using SceneSource = std::function<bool(Scene& scene, const std::string& name)>;

struct EngineConfig {
    int fps = 60;
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine alive now; there is always exactly one while game code runs. Throws std::logic_error
    // when there is none.
    static Engine& Current();
    static Engine* CurrentOrNull();

    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    // Asks for a scene load; it happens at step 1 of the next frame.
    void LoadScene(std::string name);
    // An empty live scene (for tests and tools), replacing the current one at once.
    Scene& CreateEmptyScene(std::string name);
    // The scene running now (while an old scene is being torn down, that one).
    Scene* ActiveScene() const { return scene_ ? scene_.get() : dying_; }

    // Runs one frame of the fixed headless duration.
    void Frame();
    // Runs one frame of the given unscaled duration (the windowed platform; clamped to 0.1 s).
    void Frame(double unscaledDt);
    // Runs frames until the game time reaches `seconds` more than now.
    void RunFor(double seconds);
    void RunFrames(int count);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    const EngineConfig& Config() const { return config_; }
    double GameTime() const { return clock_.Time(); }
    float DeltaTime() const { return dt_; }
    float UnscaledDeltaTime() const { return unscaledDt_; }
    uint64_t FrameCount() const { return clock_.Frame(); }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    float FixedDeltaTime() const { return config_.fixedDeltaTime; }
    void SetFixedDeltaTime(float step) { config_.fixedDeltaTime = step; }
    RandomGenerator& Rng() { return rng_; }
    // True while step 3 runs (physics-stepped code reads Time::DeltaTime as the fixed step then).
    bool InPhysicsStep() const { return inPhysicsStep_; }

private:
    void RunPendingLoad();
    void RunPhysicsSteps();
    // One frame of stepNumerator / stepDenominator unscaled seconds.
    void Step(double stepNumerator, double stepDenominator);
    void ReplaceScene(std::unique_ptr<Scene> next);
    void TearDownScene();

    EngineConfig config_;
    SceneSource sceneSource_;
    std::unique_ptr<Scene> scene_;
    Scene* dying_ = nullptr;
    std::optional<std::string> pendingLoad_;
    std::vector<EngineSystem*> systems_;
    RandomGenerator rng_;
    GameClock clock_;
    double physicsTime_ = 0.0;
    float dt_ = 0.f;
    float unscaledDt_ = 0.f;
    float timeScale_ = 1.f;
    bool inPhysicsStep_ = false;
};

// --- Static facades over the current engine and its active scene ---
namespace SceneManager {
// Asks the current engine for a scene load at the next frame.
void LoadScene(const std::string& name);
// The current engine's active scene; throws std::logic_error when no engine runs or no scene is loaded.
Scene& ActiveScene();
}  // namespace SceneManager

void Destroy(GameObject& object);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);

}  // namespace ks
