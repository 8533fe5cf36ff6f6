#pragma once
// Internal to engine/physics: the pooled allocator behind Bullet's allocator hook (BulletMemory.cpp).
// - Size classes from 16 bytes to 1 MiB (16-byte steps up to 128, then four per doubling); each keeps the
//   blocks freed into it and hands them out again, last freed first. A class with no freed block carves a
//   new one from a reserved address range: that, and anything above the largest class, counts as reaching
//   the heap.
// - Blocks are 16-byte aligned. A block that is not the pool's (made before the hook was installed, or by
//   plain malloc once the range is used up) is handed to free().
// - One lock around the free lists: Bullet may be used from more than one thread.

#include <cstddef>

namespace ks::physics_detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* block);
// The size class a request of `size` bytes is served from, in bytes; 0 above the largest class.
std::size_t PoolBlockSize(std::size_t size);
// Called from each PhysicsWorld: it keeps the hook's translation unit in every program that uses physics.
void EnsureBulletMemory();

}  // namespace ks::physics_detail
