#pragma once
// HeapCounter: the kerbside program counts its heap allocations for --stats. It replaces the global
// operator new and delete in HeapCounter.cpp, which only the kerbside program links: the engine and the
// tests keep the standard ones.

#include <cstdint>

namespace ks::app {

// Calls of operator new (every form) so far in this process.
uint64_t HeapAllocations();

}  // namespace ks::app
