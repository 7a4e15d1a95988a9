/*
 * Checks the current memory snapshot against the process's own allocation. After filling a 128 MiB
 * block, the working set must have grown by at least three quarters of it, while total physical
 * memory stays the same. The null value and its text form are checked too.
 */
#include "system_info_kit/memory_use_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(MemoryUseInfo, ResidentMemoryRisesAfterALargeAllocation)
{
    const MemoryUseInfo before = MemoryUseInfo::current();
    ASSERT_FALSE(before.isNull());
    EXPECT_GT(before.totalPhysicalBytes(), 0u);
    EXPECT_LE(before.availablePhysicalBytes(), before.totalPhysicalBytes());
    EXPECT_GT(before.processWorkingSetBytes(), 0u);

    const size_t size = 128 * 1024 * 1024;
    std::unique_ptr<char[]> block(new char[size]);
    // Touch every page so it becomes resident.
    std::memset(block.get(), 0x5a, size);
    const MemoryUseInfo after = MemoryUseInfo::current();
    ASSERT_FALSE(after.isNull());
    // size * 3 / 4 is 96 MiB, leaving slack below the full block.
    EXPECT_GE(after.processWorkingSetBytes(), before.processWorkingSetBytes() + size * 3 / 4);
    EXPECT_EQ(after.totalPhysicalBytes(), before.totalPhysicalBytes());
    EXPECT_EQ(block[size - 1], 0x5a);
}

TEST(MemoryUseInfo, NullValueAndText)
{
    EXPECT_TRUE(MemoryUseInfo().isNull());
    EXPECT_EQ(MemoryUseInfo().toString(), QStringLiteral("MemoryUseInfo[Null]"));
    EXPECT_EQ(MemoryUseInfo(8, 4, 2).toString(),
              QStringLiteral("MemoryUseInfo[m_totalPhysicalBytes=8, m_availablePhysicalBytes=4, m_processWorkingSetBytes=2]"));
}
