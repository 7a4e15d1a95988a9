/*
 * Tests the bounded least-recently-used map: a find or a re-insert makes a key the most recently
 * used, and an insert past the bound drops the key used least recently. A bound below one still
 * holds one entry.
 */
#include "storage/storage_cache/impl/lru_cache.h"

#include <gtest/gtest.h>

namespace {

using storage_cache_impl::LruCache;

TEST(LruCacheTest, ForgetsTheLeastRecentlyUsedEntryAtItsBound)
{
    LruCache<int, QString> cache(3);
    cache.insert(1, QStringLiteral("a"));
    cache.insert(2, QStringLiteral("b"));
    cache.insert(3, QStringLiteral("c"));
    ASSERT_NE(cache.find(1), nullptr); // 2 is now the oldest
    // Order, oldest first, is 2, 3, 1, so this insert drops 2.
    cache.insert(4, QStringLiteral("d"));
    EXPECT_EQ(cache.size(), 3);
    EXPECT_TRUE(cache.contains(1));
    EXPECT_FALSE(cache.contains(2));
    EXPECT_TRUE(cache.contains(3));
    EXPECT_EQ(*cache.find(4), QStringLiteral("d"));

    // Replacing a held key refreshes it and forgets nothing.
    cache.insert(3, QStringLiteral("C"));
    EXPECT_EQ(cache.size(), 3);
    // After the refresh of 3, key 1 is the least recently used, so this insert drops it.
    cache.insert(5, QStringLiteral("e"));
    EXPECT_FALSE(cache.contains(1));
    EXPECT_EQ(*cache.find(3), QStringLiteral("C"));
}

TEST(LruCacheTest, ABoundBelowOneHoldsOneEntry)
{
    // A bound of 0 acts as a bound of 1: each insert replaces the single entry.
    LruCache<int, int> cache(0);
    cache.insert(1, 10);
    cache.insert(2, 20);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(*cache.find(2), 20);
    EXPECT_EQ(cache.find(1), nullptr);
    cache.clear();
    EXPECT_TRUE(cache.isEmpty());
}

} // namespace
