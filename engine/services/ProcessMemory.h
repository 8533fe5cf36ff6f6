#pragma once
// ProcessMemory: how much memory the running process holds, for soak runs that watch it level by level.

#include <cstdint>

namespace ks::ProcessMemory {

// Resident set size in bytes (from /proc/self/statm); 0 where the platform does not tell.
uint64_t ResidentBytes();

}  // namespace ks::ProcessMemory
