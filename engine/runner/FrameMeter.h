#pragma once
// FrameMeter: the runner's measuring for --stats. It reads the wall clock and the heap counters around
// each engine frame and hands FrameStats the frame's logic and physics alone.
// Design notes:
// - What is not the engine's own work is left out through stand-ins the runner installs in place of the
//   real parts: a LeftOutSource around the pilot (or script) feeding input, a LeftOutSystem around the
//   drawing. Each times its part and counts that part's allocations, which the frame's figures then omit;
//   the pilot's share is reported on its own.
// - Heap allocations are the program's operator new (a counter the program hands over; none when it does
//   not count) plus Bullet's, from the physics module's allocator hook.
// - The wall clock is read only here and only for the report; nothing the game does depends on it.

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/input/InputSystem.h"
#include "engine/runner/FrameStats.h"
#include "engine/runtime/Engine.h"

namespace ks {

class FrameMeter {
public:
    using Clock = std::chrono::steady_clock;

    // `heapAllocations` may be empty (operator new is then not counted); `inPhase` says after each frame
    // whether it belonged to the game's measured phase, and may be empty too.
    FrameMeter(FrameStats& stats, std::function<uint64_t()> heapAllocations, std::function<bool()> inPhase);

    void BeginLoop();
    void EndLoop(double gameSeconds);
    void BeginFrame();
    void EndFrame();

    // A part of the frame that is not the engine's: its time and allocations are taken out of the frame.
    void BeginLeftOut();
    // `pilot`: the part is the pilot's input, reported on its own.
    void EndLeftOut(bool pilot);

private:
    struct Counts {
        Clock::time_point at;
        uint64_t news = 0, bullets = 0;
    };
    Counts Now() const;

    FrameStats& stats_;
    std::function<uint64_t()> heapAllocations_;
    std::function<bool()> inPhase_;
    Clock::time_point loopStart_;
    Counts frameStart_, leftOutStart_;
    double leftOutSeconds_ = 0;
    uint64_t leftOutNews_ = 0, leftOutBullets_ = 0;
};

// An input source fed through the meter: the wrapped source's work is left out of the frame.
class LeftOutSource final : public InputSource {
public:
    LeftOutSource(FrameMeter& meter, InputSource& inner, bool pilot)
        : meter_(meter), inner_(inner), pilot_(pilot) {}
    void FeedInput(Scene& scene) override;

private:
    FrameMeter& meter_;
    InputSource& inner_;
    bool pilot_;
};

// An engine system run through the meter (the drawing): all of its work is left out of the frame.
class LeftOutSystem final : public EngineSystem {
public:
    LeftOutSystem(FrameMeter& meter, EngineSystem& inner) : meter_(meter), inner_(inner) {}
    void OnSceneUnloading(Scene& scene) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnPhysicsTweens(Scene& scene, float step) override;
    void OnPhysicsStep(Scene& scene, float step) override;
    void OnInput(Scene& scene) override;
    void OnFrameTweens(Scene& scene, float dt) override;
    void OnEndOfFrame(Scene& scene) override;

private:
    FrameMeter& meter_;
    EngineSystem& inner_;
};

}  // namespace ks
