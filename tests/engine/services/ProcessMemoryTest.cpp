// The resident size is the process's own and grows when the process touches new memory.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/ProcessMemory.h"

namespace ks {
namespace {

TEST(ProcessMemoryTest, TouchingMemoryRaisesTheResidentSize) {
    const uint64_t before = ProcessMemory::ResidentBytes();
    ASSERT_GT(before, 0u);
    std::vector<char> block(64u << 20, 1);  // 64 MB, every page written
    const uint64_t after = ProcessMemory::ResidentBytes();
    EXPECT_GT(after, before + (32u << 20)) << static_cast<int>(block[block.size() - 1]);
}

}  // namespace
}  // namespace ks
