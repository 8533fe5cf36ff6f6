#pragma once
// RoutineScheduler: the per-scene queue of waiting routines and delayed calls.
// Design notes:
// - Slots with generations hold the coroutine (or the callable) and a weak handle to the host component.
// - Waits go on a binary heap ordered by (deadline, sequence); storage is reused, so resumes never allocate.
// - A routine that stops itself (or is stopped from its own body) is destroyed after it suspends.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Object.h"

namespace ks {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& host, Routine routine);
    RoutineHandle Invoke(Component& host, std::function<void()> fn, double delay);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& host);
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

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Wake> heap_;
    uint64_t seq_ = 0;
    double now_ = 0.0;
    uint64_t frame_ = 0;
    size_t active_ = 0;
};

}  // namespace ks
