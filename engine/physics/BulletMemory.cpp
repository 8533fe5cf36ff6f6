#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace ks {
namespace {

std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_bytes{0};

void* CountedAllocate(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void Free(void* p) {
    std::free(p);
}

// Installed before main, so that every Bullet allocation of the program goes through the hook.
const bool g_installed = [] {
    btAlignedAllocSetCustom(&CountedAllocate, &Free);
    return true;
}();

}  // namespace

BulletMemoryStats BulletMemory() {
    (void)g_installed;
    return {g_allocations.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)};
}

}  // namespace ks
