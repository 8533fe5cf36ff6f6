#pragma once
// RoutineScheduler: the per-scene queue of waiting routines and delayed calls.
// Design notes:
// - Slots with generations hold the coroutine (or the callable) and a weak handle to the host component.
//   The scheduler is an Object, so the handles it issues hold a Ref to it (see RoutineHandle.h): a handle
//   of a scene that is gone resolves to nothing and never reaches the next scene's slots.
// - Waits go on a binary heap ordered by (deadline, sequence); storage is reused, so resumes never allocate.
// - A wait never resumes in the frame it began: while Step walks the heap, waits begun in this frame are
//   set aside (not left in the heap to stop the walk) and join the heap when it is done, so they hold
//   back nothing else that is due.
// - A wait counts as reached a hair early (ReachTolerance), so that float waits (0.1f lies above 0.1) and
//   rounding in scaled game time do not land a wait one frame late.
// - A routine that stops itself (or is stopped from its own body) is destroyed after it suspends.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Object.h"

namespace ks {

class Component;

class RoutineScheduler final : public Object {
public:
    RoutineScheduler();
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine on host up to its first wait.
    RoutineHandle Start(Component& host, Routine routine);
    // Calls fn on the first frame `delay` seconds of game time from now (0: the next frame).
    RoutineHandle Invoke(Component& host, std::function<void()> fn, double delay);
    // Stops the handle's routine; a handle of another scheduler, or an ended one, does nothing.
    void Stop(RoutineHandle handle);
    // Stops every routine and call hosted by this component.
    void StopAllOf(const Component& host);
    // True while the routine of this handle (issued by this scheduler) waits or runs, unstopped.
    bool IsRunning(RoutineHandle handle) const;
    // Destroys every routine and pending call.
    void Clear();
    size_t ActiveCount() const { return active_; }

    // The clock the waits measure against; the engine sets it at the start of each frame.
    void SetClock(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    // Resumes every routine and call whose deadline has come (step 6 of the frame).
    void Step();

    // Used by the awaiters.
    void ScheduleWait(uint32_t slot, double seconds);

    // How much early a wait of this many seconds counts as reached: the representation error of a float
    // wait plus a nanosecond of rounding. Far below a frame at any frame rate.
    static double ReachTolerance(double seconds);

private:
    struct Slot {
        Routine::Handle handle;
        std::function<void()> callback;
        Ref<Component> host;
        uint32_t generation = 0;
        bool used = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Wake {
        double due;
        uint64_t seq;
        uint64_t frame;
        uint32_t slot;
        uint32_t generation;
    };
    static bool Later(const Wake& a, const Wake& b);

    uint32_t AllocateSlot(Component& host);
    void FreeSlot(uint32_t slot);
    void Push(uint32_t slot, double seconds);
    void Resume(uint32_t slot);
    bool Owns(const RoutineHandle& handle) const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Wake> heap_;
    std::vector<Wake> heldOver_;  // waits begun in the frame being stepped; they join heap_ after it
    bool stepping_ = false;
    uint64_t seq_ = 0;
    double now_ = 0.0;
    uint64_t frame_ = 0;
    size_t active_ = 0;
};

}  // namespace ks
