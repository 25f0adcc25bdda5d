/*
 * Checks a table that hands out a key for each stored value and resolves the key until its slot is
 * freed. A key pairs a slot index with a generation, so a slot can be reused while keys to its
 * former value stop resolving.
 */
#include "platform/core/SlotTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace platform {
namespace {

// Keys can be copied as raw bytes, so holding one owns nothing.
static_assert(std::is_trivially_copyable_v<SlotKey>);

TEST(SlotTableTest, AKeyResolvesToItsValueUntilFreed)
{
    SlotTable<std::string> table;
    const SlotKey key = table.Add("first");
    ASSERT_TRUE(key.IsSet());
    ASSERT_NE(table.Find(key), nullptr);
    EXPECT_EQ(*table.Find(key), "first");
    EXPECT_EQ(table.Size(), 1u);

    EXPECT_TRUE(table.Free(key));
    EXPECT_EQ(table.Find(key), nullptr);
    EXPECT_FALSE(table.Free(key)); // freeing twice is ignored
    EXPECT_EQ(table.Size(), 0u);
}

TEST(SlotTableTest, AStaleKeyDoesNotResolveToTheSlotsNextOccupant)
{
    SlotTable<int> table;
    const SlotKey stale = table.Add(1);
    table.Free(stale);
    const SlotKey reused = table.Add(2);
    // The index comes back, so the generation alone tells the old key from the new one.
    EXPECT_EQ(reused.index, stale.index);
    EXPECT_NE(reused.generation, stale.generation);
    EXPECT_EQ(table.Find(stale), nullptr);
    ASSERT_NE(table.Find(reused), nullptr);
    EXPECT_EQ(*table.Find(reused), 2);
}

TEST(SlotTableTest, AnUnsetKeyNeverResolves)
{
    SlotTable<int> table;
    table.Add(7);
    EXPECT_EQ(table.Find(SlotKey{}), nullptr);
    // Index 0 resolves to nothing even with a generation set, and index 99 lies past the end of
    // the table.
    EXPECT_FALSE(table.Contains(SlotKey{0, 1}));
    EXPECT_FALSE(table.Contains(SlotKey{99, 1}));
}

TEST(SlotTableTest, FreeingASlotReleasesWhatItsValueOwned)
{
    SlotTable<std::shared_ptr<int>> table;
    auto counted = std::make_shared<int>(5);
    const SlotKey key = table.Add(counted);
    EXPECT_EQ(counted.use_count(), 2);
    table.Free(key);
    EXPECT_EQ(counted.use_count(), 1);
}

TEST(SlotTableTest, AWalkByIndexVisitsOccupiedSlotsOnly)
{
    SlotTable<int> table;
    const SlotKey a = table.Add(10);
    const SlotKey b = table.Add(20);
    table.Add(30);
    table.Free(b);
    int sum = 0;
    // The walk starts at 1 because index 0 holds no value. With 20 freed, 10 and 30 remain, which
    // gives 40.
    for (std::uint32_t i = 1; i < table.End(); ++i)
        if (table.IsOccupied(i)) sum += table.At(i);
    EXPECT_EQ(sum, 40);
    EXPECT_EQ(table.KeyAt(a.index), a);
}

} // namespace
} // namespace platform
