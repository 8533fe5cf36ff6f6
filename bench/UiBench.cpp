// Animation, UI hit testing and pointer dispatch: what characters and the HUD cost per frame.
// Goals: no heap allocation per frame in steady state (animators playing, events firing, taps on widgets).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"

namespace ks {
namespace {

// The order matters: the benchmark nests these names as one chain, each bone a child of the one
// before, so Head hangs under Spine and LeftArm under Head. It is seven levels of depth per
// character, not a real skeleton's branching. The tracks use the same strings, so the two lists
// stay in step.
const char* const kBones[] = {"mixamorig:Hips",      "mixamorig:Spine",    "mixamorig:Head",
                              "mixamorig:LeftArm",   "mixamorig:RightArm", "mixamorig:LeftUpLeg",
                              "mixamorig:RightUpLeg"};

// 71 looping states with a pose track per bone and an event, like a character's controller.
std::shared_ptr<AnimatorController> CharacterController() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    base.name = "Base Layer";
    base.defaultState = "State0";
    for (int i = 0; i < 71; ++i) {
        AnimatorState s;
        s.name = "State" + std::to_string(i);
        // Lengths run from 0.5 s (State0) to 1.2 s (State70), so the event at 0.25 s falls inside
        // each state, the shortest included.
        s.length = 0.5f + 0.01f * static_cast<float>(i);
        s.loop = true;
        s.events.push_back({0.25f, "Step", 0.f});
        for (const char* bone : kBones)
            s.tracks.push_back(
                {bone, {{0.f, Quaternion::Euler(0, 10, 0)}, {s.length, Quaternion::Euler(0, -10, 0)}}});
        base.states.push_back(s);
    }
    // A second layer at half weight, with a single key on one bone that the base layer animates
    // too, so RightArm has a track in both layers.
    AnimatorLayer reload;
    reload.name = "Reloading";
    reload.defaultWeight = 0.5f;
    reload.defaultState = "Reload";
    AnimatorState r;
    r.name = "Reload";
    r.loop = true;
    r.tracks.push_back({"mixamorig:RightArm", {{0.f, Quaternion::Euler(40, 0, 0)}}});
    reload.states.push_back(r);
    c->layers = {base, reload};
    return c;
}

void BM_FrameOf20PlayingCharacters(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    // One controller is built once and shared by the 20 animators through the shared_ptr.
    auto data = CharacterController();
    int steps = 0;
    std::vector<Animator*> animators;
    std::vector<int> hashes;
    // Hashed up front: building the state names makes strings, which would otherwise be counted in
    // the measured loop.
    for (int i = 0; i < 71; ++i) hashes.push_back(Animator::StringToHash("State" + std::to_string(i)));
    for (int i = 0; i < 20; ++i) {
        GameObject& character = scene.CreateGameObject("Enemy");
        Transform* parent = &character.transform();
        for (const char* bone : kBones) parent = &scene.CreateGameObject(bone, parent).transform();
        Animator& animator = character.AddComponent<Animator>();
        animator.SetController(data);
        animator.RegisterEvent("Step", animator, [&steps](float) { ++steps; });
        animators.push_back(&animator);
    }
    // Frames run before the count is read, so that first-use allocations stay out of the result.
    engine.RunFrames(3);
    // Counts frames for the cross-fades. Frame 10 fades to State10, frame 70 to State70 and frame
    // 80 to State9 (80 % 71). As 10 and 71 share no factor, 710 frames visit each state once. The
    // 20 animators fade in the same frame, which makes that frame the costly one.
    int frame = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // A cross-fade every few frames, as the game does on state changes.
        if (++frame % 10 == 0)
            for (Animator* a : animators) a->CrossFade(hashes[static_cast<size_t>(frame % 71)], 0.2f);
        engine.Frame();
    }
    // An average, so rare allocations show as well: one per CrossFade call would read as about 2,
    // from 20 calls in every tenth frame. The right side is evaluated before the left, so the
    // counter's own map entry is not counted.
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_FrameOf20PlayingCharacters);

// A HUD-sized canvas: 10 panels of 10 widgets.
void BuildHud(Scene& scene) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    for (int p = 0; p < 10; ++p) {
        GameObject& panel = scene.CreateGameObject("Panel", &canvas.transform());
        // The ten panels are siblings that each stretch to the canvas, so they lie on top of one
        // another.
        panel.AddComponent<RectTransform>().StretchToParent();
        for (int w = 0; w < 10; ++w) {
            GameObject& widget = scene.CreateGameObject("Widget", &panel.transform());
            RectTransform& rect = widget.AddComponent<RectTransform>();
            // Both anchors get the same point, with the widget index choosing the column and the
            // panel index the row: w = 3 in panel 2 gives (0.3, 0.2).
            rect.anchorMin = rect.anchorMax =
                Vector2(0.1f * static_cast<float>(w), 0.1f * static_cast<float>(p));
            rect.sizeDelta = Vector2(100, 100);
            widget.AddComponent<Image>();
            widget.AddComponent<Button>();
        }
    }
}

void BM_UiRaycastOver100Widgets(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    BuildHud(scene);
    // No frame or raycast runs before this count, so whatever the first raycast allocates is
    // included in the average.
    const uint64_t before = bench::AllocationCount();
    float x = 0.f;
    for (auto _ : state) {
        // Sweeps the point sideways in steps of 7 from 7 up to 1001, then back to 0, a cycle of
        // 144 positions at one height.
        x = x > 1000.f ? 0.f : x + 7.f;
        benchmark::DoNotOptimize(UiRaycast::Raycast(scene, Vector2(x, 960.f)));
    }
    state.counters["allocs/raycast"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiRaycastOver100Widgets);

void BM_TapFramesOnAHud(benchmark::State& state) {
    // Declared before the engine, so it is destroyed after it: the engine is given its address.
    InputSystem input;
    Engine engine;
    engine.AddSystem(&input);
    Scene& scene = engine.CreateEmptyScene("Bench");
    BuildHud(scene);
    engine.RunFrames(3);
    bool down = false;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // A tap takes two frames: odd iterations press, even ones release at the same point. The
        // result is therefore the mean of a press frame and a release frame.
        down = !down;
        Input::SetPointer(Vector2(108.f, 192.f), down);
        engine.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    engine.RemoveSystem(&input);
}
BENCHMARK(BM_TapFramesOnAHud);

}  // namespace
}  // namespace ks
