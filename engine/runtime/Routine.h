#pragma once
// Timed routines: C++20 coroutines that wait in game seconds or frames.
// Design notes:
// - A component member returns Routine and uses `co_await WaitSeconds(0.5f)` or `co_await NextFrame()`;
//   Component::StartRoutine hands it to the scene's scheduler, which runs it at once up to its first wait
//   and returns a RoutineHandle (RoutineHandle.h) that can stop it.
// - A wait resumes at the first frame whose game time reaches its deadline, never in the frame it began
//   (a wait of 0 resumes next frame).
// - Coroutine frames come from a size-class free list, so starting routines from warm storage and every
//   resume are free of heap allocation.

#include <coroutine>
#include <cstddef>
#include <cstdint>

#include "engine/runtime/RoutineHandle.h"

namespace ks {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitSecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Suspends for this many seconds of game time.
inline WaitSecondsAwaiter WaitSeconds(float seconds) {
    return WaitSecondsAwaiter{seconds};
}
// Suspends until the next frame.
inline WaitSecondsAwaiter NextFrame() {
    return WaitSecondsAwaiter{0.0};
}

namespace detail {
// Size-class free list behind coroutine frames.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
}  // namespace detail

}  // namespace ks
