// The pooled allocator behind Bullet's allocator hook: reuse, alignment, the heap fallback for large
// blocks, foreign blocks, and a world's allocations served again from the pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletPool.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

using physics_detail::PoolAllocate;
using physics_detail::PoolBlockSize;
using physics_detail::PoolFree;

// Exercises the pool directly through allocate and free, then through whole physics worlds, and
// judges it by returned addresses, block contents and the heap counter. The pool and its counters
// outlive a single test, so blocks freed by one may serve the next. That is why the tests compare
// counter readings taken before and after a step and do not expect absolute values.
uint64_t HeapAllocations() {
    return BulletMemory().heapAllocations;
}

TEST(BulletMemory, FreedBlocksAreReusedWithoutReachingTheHeap) {
    for (const std::size_t size : {1u, 48u, 71u, 130u, 4000u, 300000u}) {
        void* first = PoolAllocate(size);
        std::memset(first, 0xab, size);
        PoolFree(first);
        // Read after the first allocation, which may itself go to the heap; only the repeat must
        // not.
        const uint64_t before = HeapAllocations();
        void* again = PoolAllocate(size);
        // The block freed last is the first handed out again for its size.
        EXPECT_EQ(again, first) << size;
        EXPECT_EQ(HeapAllocations(), before) << size;
        PoolFree(again);
    }
}

TEST(BulletMemory, BlocksAreAlignedAndHoldWhatWasAsked) {
    std::vector<void*> held;
    // Sizes run 1, 4, 13, 40 and so on up to 29524. Their low bytes all differ, so each block
    // carries its own mark.
    for (std::size_t size = 1; size <= 70000; size = size * 3 + 1) {
        EXPECT_GE(PoolBlockSize(size), size);
        // For 40 bytes the limit is 40 x 5 / 4 + 16 = 66, so the block must hold 40 to 65.
        EXPECT_LT(PoolBlockSize(size), size * 5 / 4 + 16) << "a class wastes at most a quarter";
        auto* p = static_cast<unsigned char*>(PoolAllocate(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
        std::memset(p, static_cast<int>(size & 0xff), size);
        held.push_back(p);
    }
    // Repeats the sequence above to recover each block's size; the two formulas must stay the
    // same.
    std::size_t size = 1;
    for (void* p : held) {  // no block overlapped another
        const auto* bytes = static_cast<const unsigned char*>(p);
        EXPECT_EQ(bytes[0], size & 0xff);
        EXPECT_EQ(bytes[size - 1], size & 0xff);
        PoolFree(p);
        size = size * 3 + 1;
    }
}

TEST(BulletMemory, BlocksAboveTheLargestClassGoToTheHeapEachTime) {
    constexpr std::size_t kLarge = std::size_t{3} << 20;
    // Zero means that no class holds this size.
    EXPECT_EQ(PoolBlockSize(kLarge), 0u);
    // The second round shows that a freed large block is not kept: the counter rises again.
    for (int i = 0; i < 2; ++i) {
        const uint64_t before = HeapAllocations();
        void* p = PoolAllocate(kLarge);
        std::memset(p, 1, kLarge);
        EXPECT_EQ(HeapAllocations(), before + 1);
        PoolFree(p);
    }
}

TEST(BulletMemory, ABlockFromOutsideThePoolIsFreedAndNeverHandedOut) {
    // As a block Bullet made before the hook was installed.
    void* mine = PoolAllocate(40);
    // Now first in line for its class. If the foreign block were taken in, it would be handed out
    // ahead of this one.
    PoolFree(mine);
    void* foreign = std::malloc(40);
    PoolFree(foreign);
    void* next = PoolAllocate(40);
    EXPECT_EQ(next, mine);
    void* after = PoolAllocate(40);
    EXPECT_NE(after, foreign);
    PoolFree(next);
    PoolFree(after);
    PoolFree(nullptr);
}

TEST(BulletMemory, ThreadsShareThePoolWithoutHandingOutABlockTwice) {
    auto work = [](unsigned char tag) {
        std::vector<unsigned char*> held;
        for (int round = 0; round < 200; ++round) {
            // All threads ask for one size and hold 20 blocks each, so they compete for the same
            // class with up to 80 blocks out at once.
            for (int i = 0; i < 20; ++i) {
                auto* p = static_cast<unsigned char*>(PoolAllocate(64));
                std::memset(p, tag, 64);
                held.push_back(p);
            }
            for (unsigned char* p : held) {
                if (p[0] != tag || p[63] != tag) std::abort();  // another thread holds this block too
                PoolFree(p);
            }
            held.clear();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned char tag = 1; tag <= 4; ++tag) threads.emplace_back(work, tag);
    for (std::thread& t : threads) t.join();
}

TEST(BulletMemory, ASecondWorldIsBuiltFromTheFirstOnesFreedBlocks) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Worlds");
    { PhysicsWorld first(scene); }
    // The first world is already destroyed here, so its blocks are back in the pool.
    const BulletMemoryStats before = BulletMemory();
    { PhysicsWorld second(scene); }
    const BulletMemoryStats after = BulletMemory();
    // Without this check the equality below would also hold if Bullet bypassed the pool
    // altogether.
    EXPECT_GT(after.requests, before.requests) << "Bullet allocates through the hook";
    EXPECT_EQ(after.heapAllocations, before.heapAllocations);
}

}  // namespace
}  // namespace ks
