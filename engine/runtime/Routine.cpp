/*
 * Implements ownership of a coroutine handle, the hand-off of a wait to the scheduler, and the
 * pool that coroutine frames come from. A co_await on a wait reaches await_suspend, which files it
 * under the slot the scheduler stored in the promise before the first resume. The pool is one
 * static without a lock, shared by all schedulers.
 */
#include "engine/runtime/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/runtime/RoutineScheduler.h"

namespace ks {

// Returning normally from here takes the coroutine to its final suspend, where done() is true and
// the scheduler frees the slot.
void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the frame loop goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

void* Routine::promise_type::operator new(std::size_t size) {
    return detail::AllocateRoutineFrame(size);
}
void Routine::promise_type::operator delete(void* p, std::size_t size) {
    detail::FreeRoutineFrame(p, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const {
    auto& promise = h.promise();
    promise.scheduler->ScheduleWait(promise.slot, seconds);
}

namespace detail {
namespace {

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FramePool {
    std::array<std::vector<void*>, kClasses> free;
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    // Rounds up to 64-byte classes counted from 0: 64 gives 0, 65 gives 1, 2048 gives 31; 2049
    // gives 32, which is not pooled.
    return (size + kClassSize - 1) / kClassSize - 1;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    auto& list = Pool().free[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    // Allocates the whole class size, since the block may later serve a larger frame of the same
    // class.
    return ::operator new((cls + 1) * kClassSize);
}

void FreeRoutineFrame(void* p, std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    Pool().free[cls].push_back(p);
}

}  // namespace detail
}  // namespace ks
