/*
 * Checks that kestroVersionString splits on dots into one to four parts.
 */
#include "qtaux/qtaux_core/src/prime/build_info.h"

#include <gtest/gtest.h>

TEST(BuildInfo, VersionHasFourOrFewerParts)
{
    const QStringList parts = kestroVersionString().split(QLatin1Char('.'));
    EXPECT_GE(parts.size(), 1);
    EXPECT_LE(parts.size(), 4);
}
