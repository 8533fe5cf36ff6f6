#pragma once
// HeapCount: a program that links this module (ks_engine_heapcount) replaces the global operator new and
// delete, in every form, with ones that count each allocation and then use malloc and free. Only the
// programs that measure allocations link it (the game for --stats, the benchmarks, the allocation tests);
// every other program, the engine's own libraries included, keeps the standard ones.

#include <cstddef>
#include <cstdint>

namespace ks::heap {

// Calls of operator new in the whole process so far.
uint64_t Allocations();
// Calls of operator new on this thread so far (a test measures a call by the difference).
uint64_t ThreadAllocations();

// Called on every counted allocation while set (none by default), to find where allocations come from.
// What the hook itself allocates is neither counted nor hooked.
using Hook = void (*)(std::size_t size);
void SetHook(Hook hook);

}  // namespace ks::heap
