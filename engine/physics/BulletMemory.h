#pragma once
// BulletMemory: what Bullet asks of the heap. Bullet allocates its objects and arrays through its own
// allocator hook (btAlignedAlloc), which global operator new never sees; the physics module installs a
// pooled allocator there before main: blocks freed by Bullet are kept in size classes and handed out again,
// so once a fight's pools have reached their working size (a body that wakes or rests moving its broadphase
// leaf between trees, a death's pairs and manifolds) Bullet no longer reaches the heap. The hook is
// process-wide: raw Bullet in the same program (the benchmarks' reference worlds) uses it too.

#include <cstdint>

namespace ks {

struct BulletMemoryStats {
    std::uint64_t heapAllocations = 0;  // allocations that reached the heap (no freed block to reuse), so far
    std::uint64_t heapBytes = 0;        // bytes those took from the heap, so far (never decreases)
    std::uint64_t requests = 0;         // every allocation Bullet asked for, pooled or not
    std::uint64_t requestedBytes = 0;   // bytes those asked for
};

BulletMemoryStats BulletMemory();

}  // namespace ks
