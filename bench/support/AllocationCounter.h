#pragma once
// Counts heap allocations of the whole program (global operator new is replaced in AllocationCounter.cpp).
// Benchmarks read the count before and after the measured loop and report the difference as a counter.

#include <cstdint>

namespace ks::bench {
// Allocations made by this program so far.
uint64_t AllocationCount();
}  // namespace ks::bench
