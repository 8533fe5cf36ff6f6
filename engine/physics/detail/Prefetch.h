#pragma once
// Internal: asking the memory for what a walk will reach shortly. The world's walks (a sync over every
// body, a teardown body by body) are bound by the first touch of each record, not by their work.

#include <cstddef>
#include <cstdint>

namespace ks::physics_detail {

// Every cache line of the object (nothing for nullptr).
inline void Prefetch(const void* object, size_t bytes) {
    if (!object) return;
    constexpr uintptr_t kLine = 64;
    const auto begin = reinterpret_cast<uintptr_t>(object) & ~(kLine - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(object) + bytes;
    for (uintptr_t line = begin; line < end; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace ks::physics_detail
