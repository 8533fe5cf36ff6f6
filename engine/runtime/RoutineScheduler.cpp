#include "engine/runtime/RoutineScheduler.h"

#include <algorithm>
#include <cfloat>

#include "engine/scene/GameObject.h"

namespace ks {

double RoutineScheduler::ReachTolerance(double seconds) {
    // A float lies within half an ulp (FLT_EPSILON / 2 relative) of the decimal it was written as.
    return 1e-9 + seconds * (FLT_EPSILON / 2);
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

bool RoutineScheduler::Later(const Wake& a, const Wake& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

RoutineScheduler::RoutineScheduler() {
    // Room for the routines and delayed calls of a fight from the start (a scene's first dozens would
    // otherwise grow the lists one after another in its first seconds).
    constexpr size_t kSlots = 64;
    slots_.reserve(kSlots);
    freeSlots_.reserve(kSlots);
    heap_.reserve(kSlots);
    heldOver_.reserve(kSlots);
}

uint32_t RoutineScheduler::AllocateSlot(Component& host) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Every list of slot numbers holds at most one entry per slot: room for all of them now, so that
        // freeing, waiting and holding over never allocate later.
        freeSlots_.reserve(slots_.capacity());
        heap_.reserve(slots_.capacity());
        heldOver_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    slot.used = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.host = &host;
    ++slot.generation;
    ++host.routineCount_;
    ++active_;
    return index;
}

void RoutineScheduler::FreeSlot(uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.used) return;
    if (Component* host = slot.host.Get()) --host->routineCount_;
    slot.used = false;
    slot.host.Reset();
    ++slot.generation;  // stale heap entries and handles now miss
    Routine::Handle handle = slot.handle;
    slot.handle = nullptr;
    std::function<void()> callback = std::move(slot.callback);
    slot.callback = nullptr;
    freeSlots_.push_back(index);
    --active_;
    if (handle) handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint32_t index = AllocateSlot(host);
    slots_[index].handle = handle;
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    RoutineHandle result(*this, index, slots_[index].generation);
    Resume(index);  // runs up to its first wait, like a call
    return result;
}

RoutineHandle RoutineScheduler::Invoke(Component& host, std::function<void()> fn, double delay) {
    uint32_t index = AllocateSlot(host);
    slots_[index].callback = std::move(fn);
    Push(index, delay);
    return RoutineHandle(*this, index, slots_[index].generation);
}

void RoutineScheduler::Push(uint32_t index, double seconds) {
    if (!(seconds > 0)) seconds = 0;  // negative or NaN: the next frame
    // Never before the wait began: a wait of this frame cannot sort before an older one that is due.
    const double due = now_ + std::max(0.0, seconds - ReachTolerance(seconds));
    const Wake wake{due, seq_++, frame_, index, slots_[index].generation};
    if (stepping_) {
        heldOver_.push_back(wake);  // begun in the frame being stepped: joins the heap after it
        return;
    }
    heap_.push_back(wake);
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void RoutineScheduler::ScheduleWait(uint32_t slot, double seconds) {
    Push(slot, seconds);
}

bool RoutineScheduler::Owns(const RoutineHandle& handle) const {
    return handle.issuer_.Get() == this && handle.slot_ < slots_.size() && slots_[handle.slot_].used &&
           slots_[handle.slot_].generation == handle.generation_;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& slot = slots_[handle.slot_];
    if (slot.running) {
        slot.stopRequested = true;  // destroyed once it suspends
        return;
    }
    FreeSlot(handle.slot_);
}

void RoutineScheduler::StopAllOf(const Component& host) {
    if (host.routineCount_ == 0) return;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.used || slot.host.Get() != &host) continue;
        if (slot.running)
            slot.stopRequested = true;
        else
            FreeSlot(i);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Owns(handle) && !slots_[handle.slot_].stopRequested;
}

void RoutineScheduler::Clear() {
    heap_.clear();
    heldOver_.clear();
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) FreeSlot(i);
}

void RoutineScheduler::Resume(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.callback) {
        std::function<void()> callback = std::move(slot.callback);
        FreeSlot(index);
        callback();
        return;
    }
    slot.running = true;
    slot.handle.resume();
    Slot& after = slots_[index];  // the body may have grown the slot table
    after.running = false;
    if (after.handle.done() || after.stopRequested) FreeSlot(index);
}

void RoutineScheduler::Step() {
    // Whatever way the walk ends, the waits set aside during it join the heap for the next frames.
    struct HeldOverMerge {
        RoutineScheduler& scheduler;
        ~HeldOverMerge() {
            scheduler.stepping_ = false;
            for (const Wake& wake : scheduler.heldOver_) {
                scheduler.heap_.push_back(wake);
                std::push_heap(scheduler.heap_.begin(), scheduler.heap_.end(), Later);
            }
            scheduler.heldOver_.clear();
        }
    };
    const HeldOverMerge merge{*this};
    stepping_ = true;
    while (!heap_.empty() && heap_.front().due <= now_) {
        const Wake top = heap_.front();
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        heap_.pop_back();
        if (top.slot >= slots_.size()) continue;
        Slot& slot = slots_[top.slot];
        if (!slot.used || slot.generation != top.generation) continue;
        if (top.frame >= frame_) {
            heldOver_.push_back(top);  // begun earlier in this frame (an Update): the next frame resumes it
            continue;
        }
        Component* host = slot.host.Get();
        if (!host || !host->gameObject().ActiveInHierarchy()) {
            FreeSlot(top.slot);
            continue;
        }
        Resume(top.slot);
    }
}

}  // namespace ks
