#include "qtaux/qtaux_core/values/version.h"

#include "log_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionTest, NullAndValue)
{
    const Version null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.toString(), QStringLiteral("0.0.0.0"));

    // The parts are not range-checked: a negative part and the int maximum are kept as given.
    const Version v(1, -2, 3, 2147483647);
    EXPECT_FALSE(v.isNull());
    EXPECT_EQ(v.major(), 1);
    EXPECT_EQ(v.minor(), -2);
    EXPECT_EQ(v.patch(), 3);
    EXPECT_EQ(v.build(), 2147483647);
    EXPECT_EQ(v.toString(), QStringLiteral("1.-2.3.2147483647"));
    EXPECT_FALSE(Version(0, 0, 0, 0).isNull());
}

TEST(VersionTest, FromString)
{
    struct Case
    {
        const char *text;
        const char *expected; // nullptr: refused
    };
    // "2147483648" is one past the int maximum and is refused. Empty parts, a trailing dot and a
    // fifth part are refused as well.
    const Case cases[] = {
        {"2.6", "2.6.0.0"},
        {"1.2.3.4", "1.2.3.4"},
        {"7", "7.0.0.0"},
        {"1.-2", "1.-2.0.0"},
        {"010.2", "10.2.0.0"},
        {"2147483647.0", "2147483647.0.0.0"},
        {"1.2.3.4.5", nullptr},
        {"1..2", nullptr},
        {"", nullptr},
        {"1.2.", nullptr},
        {".1", nullptr},
        {"1.x", nullptr},
        {"2147483648", nullptr},
        {"1.2.3.4.", nullptr},
    };
    for (const Case &c : cases) {
        LogCapture log;
        const Version v = Version::fromString(QString::fromUtf8(c.text));
        if (c.expected) {
            EXPECT_FALSE(v.isNull()) << c.text;
            EXPECT_EQ(v.toString(), QString::fromUtf8(c.expected)) << c.text;
            EXPECT_TRUE(log.entries().isEmpty()) << c.text;
        } else {
            EXPECT_TRUE(v.isNull()) << c.text;
            EXPECT_EQ(v.toString(), QStringLiteral("0.0.0.0")) << c.text;
            EXPECT_TRUE(log.contains(QtCriticalMsg,
                                     QStringLiteral("Invalid version format: \"%1\"").arg(QString::fromUtf8(c.text))))
                << c.text;
            EXPECT_EQ(log.entries().size(), 1) << c.text;
        }
    }
}

} // namespace
