#pragma once
// BulletMemory: what Bullet asks of the heap. Bullet allocates its objects and arrays through its own
// allocator hook (btAlignedAlloc), which global operator new never sees; the physics module installs that
// hook before main and counts through it, so benchmarks and `--stats` can report Bullet's allocations.

#include <cstdint>

namespace ks {

struct BulletMemoryStats {
    std::uint64_t heapAllocations = 0;  // allocations that reached the heap, so far
    std::uint64_t heapBytes = 0;        // bytes those asked for, so far (never decreases)
};

BulletMemoryStats BulletMemory();

}  // namespace ks
