// The benchmarks count through the heap counter every benchmark program links (ks_engine_heapcount).
#include "bench/support/AllocationCounter.h"

#include "engine/heapcount/HeapCount.h"

namespace ks::bench {
uint64_t AllocationCount() {
    return heap::Allocations();
}
void SetAllocationHook(AllocationHook hook) {
    heap::SetHook(hook);
}
}  // namespace ks::bench
