/*
 * Counts one thread's heap allocations between two calls by subtracting readings of a running
 * counter; a second start overwrites the first.
 */
#include "tests/allocations/AllocationCount.h"

#include "engine/heapcount/HeapCount.h"

namespace ks::test {
namespace {
thread_local uint64_t t_start = 0;
}  // namespace

void StartCountingAllocations() {
    t_start = heap::ThreadAllocations();
}

long StopCountingAllocations() {
    return static_cast<long>(heap::ThreadAllocations() - t_start);
}

}  // namespace ks::test
