/*
 * Checks RandomUtil: randomBytes returns exactly the requested length, or an empty array for zero
 * and negative counts, and its output looks random. randomChance is fixed at its edges and tested
 * for rate at 0.2.
 */
#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RandomUtilTest, RandomBytesLengthsAndSpread)
{
    // Zero, negative and INT_MIN counts must all yield empty arrays rather than fail.
    for (int count : {0, -1, std::numeric_limits<int>::min()})
        EXPECT_TRUE(RandomUtil::randomBytes(count).isEmpty()) << count;
    for (int count : {1, 8, 16, 32, 1000})
        EXPECT_EQ(RandomUtil::randomBytes(count).size(), count);

    // Two 32-byte ids never coincide, and a large draw uses every byte value.
    EXPECT_NE(RandomUtil::randomBytes(32), RandomUtil::randomBytes(32));
    const QByteArray many = RandomUtil::randomBytes(1 << 16);
    QSet<char> seen;
    for (char b : many)
        seen.insert(b);
    // For a uniform source, the chance that a given value is absent from 65536 bytes is
    // (255/256)^65536, about e^-256.
    EXPECT_EQ(seen.size(), 256);
}

TEST(RandomUtilTest, RandomChanceBounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 2000; ++i) {
        // Probabilities of 1 or more always hit, while 0, negatives and NaN never do; each is
        // checked 2000 times.
        EXPECT_TRUE(RandomUtil::randomChance(2.0));
        EXPECT_TRUE(RandomUtil::randomChance(1.0));
        EXPECT_FALSE(RandomUtil::randomChance(0.0));
        EXPECT_FALSE(RandomUtil::randomChance(-1.0));
        EXPECT_FALSE(RandomUtil::randomChance(nan));
    }
    // 0.2 over 20000 draws: expected 4000, sd ~57; a wide window keeps it stable.
    int hits = 0;
    for (int i = 0; i < 20000; ++i)
        hits += RandomUtil::randomChance(0.2) ? 1 : 0;
    // A margin of 500 on either side is about 8.8 standard deviations.
    EXPECT_GT(hits, 3500);
    EXPECT_LT(hits, 4500);
}

} // namespace
