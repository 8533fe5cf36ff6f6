// Bullet's heap allocations, as the physics module's pooled allocator behind Bullet's hook counts them.
#include "bench/support/AllocationCounter.h"
#include "engine/physics/BulletMemory.h"

namespace ks::bench {
uint64_t BulletAllocationCount() {
    return BulletMemory().heapAllocations;
}
}  // namespace ks::bench
