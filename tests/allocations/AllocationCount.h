#pragma once
// The allocation-count test program links the heap counter (HeapCount.h) and measures a call by the heap
// allocations of this thread while it runs; nothing else is counted, gtest's own work included.

namespace ks::test {

void StartCountingAllocations();
// The allocations since StartCountingAllocations.
long StopCountingAllocations();

// Heap allocations made while fn runs.
template <class F>
long AllocationsOf(F&& fn) {
    StartCountingAllocations();
    fn();
    return StopCountingAllocations();
}

}  // namespace ks::test
