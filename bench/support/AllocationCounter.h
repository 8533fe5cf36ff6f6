#pragma once
// Counts heap allocations of the whole program (every benchmark links the heap counter, HeapCount.h).
// Benchmarks read the count before and after the measured loop and report the difference as a counter.

#include <cstdint>

#include "engine/heapcount/HeapCount.h"

namespace ks::bench {
// Allocations made by this program so far through operator new.
uint64_t AllocationCount();
// Bullet's allocations that reached the heap so far (its btAlignedAlloc hook, a pool: a block it freed
// before is reused without reaching the heap; BulletAllocationCounter.cpp, linked only into the benchmarks
// that run Bullet).
uint64_t BulletAllocationCount();
// Called on every counted allocation while set (none: the default), to find where allocations come from.
// What the hook itself allocates is neither counted nor hooked.
using AllocationHook = heap::Hook;
void SetAllocationHook(AllocationHook hook);

// Both counts at once, for benchmarks that report operator new and Bullet's apart (needs
// BulletAllocationCounter.cpp, as BulletAllocationCount does).
struct AllocationCounts {
    uint64_t ops = 0, bullet = 0;
    static AllocationCounts Now() { return {AllocationCount(), BulletAllocationCount()}; }
    AllocationCounts operator-(const AllocationCounts& o) const { return {ops - o.ops, bullet - o.bullet}; }
    AllocationCounts& operator+=(const AllocationCounts& o) {
        ops += o.ops;
        bullet += o.bullet;
        return *this;
    }
};
}  // namespace ks::bench
