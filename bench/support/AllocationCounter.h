#pragma once
// Counts heap allocations of the whole program (global operator new is replaced in AllocationCounter.cpp).
// Benchmarks read the count before and after the measured loop and report the difference as a counter.

#include <cstddef>
#include <cstdint>

namespace ks::bench {
// Allocations made by this program so far through operator new.
uint64_t AllocationCount();
// Bullet's own allocations so far (its btAlignedAlloc hook; BulletAllocationCounter.cpp, linked only into
// the benchmarks that run Bullet).
uint64_t BulletAllocationCount();
// Bytes Bullet has asked for so far (never decreases).
uint64_t BulletAllocatedBytes();

// Called on every counted allocation while set (none: the default), to find where allocations come from.
// What the hook itself allocates is neither counted nor hooked.
using AllocationHook = void (*)(std::size_t size);
void SetAllocationHook(AllocationHook hook);
}  // namespace ks::bench
