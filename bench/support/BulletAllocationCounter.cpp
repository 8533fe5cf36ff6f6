// Counts Bullet's own heap allocations through its allocator hook: Bullet's objects and arrays allocate
// through btAlignedAlloc, which global operator new never sees. Linked into the benchmarks that run Bullet.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

#include "bench/support/AllocationCounter.h"

namespace {
std::atomic<uint64_t> g_bulletAllocations{0};
std::atomic<uint64_t> g_bulletBytes{0};

void* CountedBulletAllocate(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    g_bulletBytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void BulletFree(void* p) {
    std::free(p);
}

// Installed before main, so that every Bullet allocation of the program goes through the hook.
const bool g_installed = [] {
    btAlignedAllocSetCustom(&CountedBulletAllocate, &BulletFree);
    return true;
}();
}  // namespace

namespace ks::bench {
uint64_t BulletAllocationCount() {
    return g_bulletAllocations.load(std::memory_order_relaxed);
}
uint64_t BulletAllocatedBytes() {
    return g_bulletBytes.load(std::memory_order_relaxed);
}
}  // namespace ks::bench
