/*
 * Replaces the global allocation operators with counting ones. Each form of new goes through
 * Allocate or AllocateAligned, which call Count before taking memory, so a failed request is
 * counted too. The throwing forms add OrThrow, while the nothrow forms pass the null on. Count
 * also runs the optional hook, with a per-thread flag that stops it from calling itself.
 */
#include "engine/heapcount/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<ks::heap::Hook> g_hook{nullptr};
thread_local uint64_t t_allocations = 0;
thread_local bool t_inHook = false;

void Count(std::size_t size) {
    // An allocation made by the hook comes back here; without this return it would call the hook
    // again without end. The flag is per thread, so other threads are still counted meanwhile.
    if (t_inHook) return;
    // Relaxed order is enough: the count must not lose increments, but it orders no other memory.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (ks::heap::Hook hook = g_hook.load(std::memory_order_relaxed)) {
        t_inHook = true;
        hook(size);
        t_inHook = false;
    }
}

void* Allocate(std::size_t size) noexcept {
    Count(size);
    // malloc(0) may return null, which OrThrow would take for a failure, so an empty request asks
    // for 1 byte.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    Count(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // For 20 bytes aligned to 16, (20 + 15) / 16 * 16 = 32. A size of 0 rounds to 0, so one whole
    // alignment unit is requested instead.
    return std::aligned_alloc(align, rounded ? rounded : align);
}

void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace ks::heap {

uint64_t Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
uint64_t ThreadAllocations() {
    return t_allocations;
}
void SetHook(Hook hook) {
    g_hook.store(hook, std::memory_order_relaxed);
}

}  // namespace ks::heap

void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
// Memory from aligned_alloc is released with plain free, so the aligned forms need neither the
// size nor the alignment.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
