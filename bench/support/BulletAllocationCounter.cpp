// Bullet's own heap allocations, as the physics module counts them through Bullet's allocator hook.
#include "bench/support/AllocationCounter.h"
#include "engine/physics/BulletMemory.h"

namespace ks::bench {
uint64_t BulletAllocationCount() {
    return BulletMemory().heapAllocations;
}
uint64_t BulletAllocatedBytes() {
    return BulletMemory().heapBytes;
}
}  // namespace ks::bench
