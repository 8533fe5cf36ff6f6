/*
 * Multiplies the second field of Linux's statm, a count of pages, by the page size: 256 pages of
 * 4096 bytes give 1048576.
 */
#include "engine/services/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>

namespace ks::ProcessMemory {

uint64_t ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long long size = 0, resident = 0;
    const bool read = std::fscanf(file, "%llu %llu", &size, &resident) == 2;
    std::fclose(file);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? resident * static_cast<uint64_t>(page) : 0;
}

}  // namespace ks::ProcessMemory
