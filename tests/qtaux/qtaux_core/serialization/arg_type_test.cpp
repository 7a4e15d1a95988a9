/*
 * Checks the ArgType value wrapper: fromInt keeps only 1 to 35, and name() gives every value from
 * 0 to 35 its own label, falling back to the decimal number outside that range.
 */
#include "qtaux/qtaux_core/serialization/arg_type.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

TEST(ArgType, FromIntKeepsOneToThirtyFiveAndMapsTheRestToInvalid)
{
    for (int i = -300; i <= 300; ++i) {
        SCOPED_TRACE(i);
        // Anything outside 1..35, negatives included, comes back as 0, the Invalid value; for
        // example both 36 and -1 give 0.
        const int expected = (i >= 1 && i <= 35) ? i : 0;
        EXPECT_EQ(ArgType::fromInt(i).toInt(), expected);
    }
}

TEST(ArgType, NamesAreDistinctAndOutOfRangeValuesPrintAsNumbers)
{
    QSet<QString> names;
    for (int i = 0; i <= 35; ++i)
        names.insert(ArgType(static_cast<ArgType::Value>(i)).name());
    // 0 through 35 is 36 values, so 36 distinct names means no two values share a label.
    EXPECT_EQ(names.size(), 36);

    EXPECT_EQ(ArgType(ArgType::Invalid).name(), QStringLiteral("Invalid"));
    EXPECT_EQ(ArgType(ArgType::UInt64List).name(), QStringLiteral("UInt64List"));
    EXPECT_EQ(ArgType(ArgType::ArgList).name(), QStringLiteral("ArgList"));
    EXPECT_EQ(ArgType(ArgType::ByteArrayList).name(), QStringLiteral("ByteArrayList"));
    EXPECT_EQ(ArgType(ArgType::RectF).name(), QStringLiteral("RectF"));
    EXPECT_EQ(ArgType(static_cast<ArgType::Value>(36)).name(), QStringLiteral("36"));
    EXPECT_EQ(ArgType(static_cast<ArgType::Value>(200)).name(), QStringLiteral("200"));
}
