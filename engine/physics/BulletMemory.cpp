// Bullet's allocator hook: a pooled allocator by size class (detail/BulletPool.h), counting what reaches
// the heap.
#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>  // std::lock_guard

#include "engine/physics/detail/BulletPool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define KS_POOL_SANITIZED 1
#endif

namespace ks {
namespace physics_detail {
namespace {

constexpr std::size_t kAlignment = 16;
constexpr std::size_t kHeader = 16;  // ahead of each pool block: its class
constexpr int kSmallClasses = 8;     // 16, 32, ... 128
constexpr int kClassCount = kSmallClasses + 13 * 4;
constexpr std::size_t kLargest = std::size_t{1} << 20;
// Address space only: pages are taken as blocks are first carved.
constexpr std::size_t kRangeBytes = std::size_t{1} << 30;
constexpr std::size_t kSmallestRange = std::size_t{1} << 26;

constexpr int HighBit(std::size_t v) {
    return 63 - __builtin_clzll(static_cast<unsigned long long>(v));
}

constexpr int ClassOf(std::size_t size) {
    if (size <= 128) return static_cast<int>((size + 15) / 16) - 1;
    const int p = HighBit(size - 1);  // 2^p < size <= 2^(p+1)
    const std::size_t step = std::size_t{1} << (p - 2);
    const auto within = static_cast<int>((size - (std::size_t{1} << p) + step - 1) / step) - 1;
    return kSmallClasses + (p - 7) * 4 + within;
}

constexpr std::size_t ClassSize(int c) {
    if (c < kSmallClasses) return 16 * static_cast<std::size_t>(c + 1);
    const int p = 7 + (c - kSmallClasses) / 4;
    const std::size_t step = std::size_t{1} << (p - 2);
    return (std::size_t{1} << p) + static_cast<std::size_t>((c - kSmallClasses) % 4 + 1) * step;
}

// Every class serves the requests it is chosen for, in multiples of the alignment.
constexpr bool ClassesFit() {
    for (int c = 0; c < kClassCount; ++c)
        if (ClassOf(ClassSize(c)) != c || ClassSize(c) % kAlignment != 0 ||
            (c > 0 && ClassOf(ClassSize(c - 1) + 1) != c))
            return false;
    return ClassSize(kClassCount - 1) == kLargest && kHeader % kAlignment == 0;
}
static_assert(ClassesFit());

struct FreeBlock {
    FreeBlock* next;
};

// A spin lock: one atomic exchange to take it, a plain store to give it back. Bullet holds it for a few
// instructions, and mostly from one thread.
class SpinLock {
public:
    void lock() {
        while (taken_.exchange(true, std::memory_order_acquire))
            while (taken_.load(std::memory_order_relaxed)) __builtin_ia32_pause();
    }
    void unlock() { taken_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> taken_{false};
};

// Constant-initialized, so the hook works whatever the order of static initialization, and never torn
// down: Bullet objects in other static storage may be freed after main.
struct Pool {
    SpinLock lock;
    std::array<FreeBlock*, kClassCount> free{};
    char* begin = nullptr;  // the reserved range
    char* end = nullptr;
    char* next = nullptr;  // where the next carved block starts
    char* scanned = nullptr;
    bool reserved = false;
    // Under the lock.
    BulletMemoryStats stats;
};
constinit Pool g_pool;

void Poison(void* p, std::size_t n) {
#if defined(KS_POOL_SANITIZED)
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}
void Unpoison(void* p, std::size_t n) {
#if defined(KS_POOL_SANITIZED)
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

void Reserve(Pool& pool) {
    pool.reserved = true;
    for (std::size_t bytes = kRangeBytes; bytes >= kSmallestRange; bytes /= 2) {
        void* p =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) continue;
        pool.begin = pool.next = pool.scanned = static_cast<char*>(p);
        pool.end = pool.begin + bytes;
        return;
    }
}

// Counts a block taken from the heap; under the lock.
void CountHeap(Pool& pool, std::size_t bytes) {
    ++pool.stats.heapAllocations;
    pool.stats.heapBytes += bytes;
}

// A new block of class c from the reserved range, or nullptr when the range is used up.
void* Carve(Pool& pool, int c) {
    if (!pool.reserved) Reserve(pool);
    const std::size_t bytes = kHeader + ClassSize(c);
    if (!pool.begin || static_cast<std::size_t>(pool.end - pool.next) < bytes) return nullptr;
    char* header = pool.next;
    pool.next += bytes;
#if defined(KS_POOL_SANITIZED)
    // Pointers to heap objects may sit only in pool blocks: the leak checker must read the carved part.
    constexpr std::size_t kScanStep = std::size_t{1} << 20;
    while (pool.scanned < pool.next) {
        const std::size_t step = std::min(kScanStep, static_cast<std::size_t>(pool.end - pool.scanned));
        __lsan_register_root_region(pool.scanned, step);
        pool.scanned += step;
    }
#endif
    *reinterpret_cast<std::uint32_t*>(header) = static_cast<std::uint32_t>(c);
    CountHeap(pool, bytes);
    return header + kHeader;
}

bool Owns(const Pool& pool, const void* p) {
    const char* c = static_cast<const char*>(p);
    return pool.begin && c >= pool.begin && c < pool.end;
}

}  // namespace

std::size_t PoolBlockSize(std::size_t size) {
    if (size > kLargest) return 0;
    return ClassSize(ClassOf(size ? size : 1));
}

void* PoolAllocate(std::size_t size) {
    Pool& pool = g_pool;
    if (size == 0) size = 1;
    const int c = size > kLargest ? -1 : ClassOf(size);
    {
        const std::lock_guard<SpinLock> hold(pool.lock);
        ++pool.stats.requests;
        pool.stats.requestedBytes += size;
        if (c >= 0) {
            if (FreeBlock* block = pool.free[static_cast<std::size_t>(c)]) {
                Unpoison(block, ClassSize(c));
                pool.free[static_cast<std::size_t>(c)] = block->next;
                return block;
            }
            if (void* block = Carve(pool, c)) return block;
        }
        // Above the largest class, or the range is used up: plain heap, given back to free().
        CountHeap(pool, c >= 0 ? ClassSize(c) : size);
    }
    return std::malloc(c >= 0 ? ClassSize(c) : size);
}

void PoolFree(void* block) {
    if (!block) return;
    Pool& pool = g_pool;
    if (!Owns(pool, block)) {
        std::free(block);
        return;
    }
    const auto c =
        static_cast<int>(*reinterpret_cast<const std::uint32_t*>(static_cast<char*>(block) - kHeader));
    const std::lock_guard<SpinLock> hold(pool.lock);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[static_cast<std::size_t>(c)];
    pool.free[static_cast<std::size_t>(c)] = freed;
    Poison(block, ClassSize(c));
}

}  // namespace physics_detail

namespace {

// Installed before main, so that every Bullet allocation of the program goes through the pool. (Bullet's
// aligned allocator pads each request and aligns within the block, then frees through the same hook.)
const bool g_installed = [] {
    btAlignedAllocSetCustom(&physics_detail::PoolAllocate, &physics_detail::PoolFree);
    return true;
}();

}  // namespace

void physics_detail::EnsureBulletMemory() {
    (void)g_installed;
}

BulletMemoryStats BulletMemory() {
    (void)g_installed;
    physics_detail::Pool& pool = physics_detail::g_pool;
    const std::lock_guard<physics_detail::SpinLock> hold(pool.lock);
    return pool.stats;
}

}  // namespace ks
