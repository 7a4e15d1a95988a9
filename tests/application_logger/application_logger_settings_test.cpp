/*
 * Unit tests of ApplicationLoggerSettings as a value type. They compare the defaults with the null
 * value from createNull() and check how the constructor clamps the file size and file count. They
 * also check that equality tells apart settings that differ in any single field.
 */
#include "application_logger/application_logger_settings.h"

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <limits>

TEST(ApplicationLoggerSettings, DefaultsAndNullValue)
{
    const ApplicationLoggerSettings defaults;
    EXPECT_FALSE(defaults.isNull());
    EXPECT_TRUE(defaults.writeToConsole());
    EXPECT_TRUE(defaults.writeToFile());
    EXPECT_EQ(defaults.level(), LogLevel::Debug);
    // 1048576 bytes is 1 MiB; by default the logger keeps ten files of that size.
    EXPECT_EQ(defaults.maxFileSize(), 1048576);
    EXPECT_EQ(defaults.maxFileCount(), 10);
    EXPECT_FALSE(defaults.filterEnabled());
    EXPECT_TRUE(defaults.filter().isEmpty());
    EXPECT_TRUE(defaults.logsDir().isEmpty());

    // The null value turns every output off and holds null strings, not merely empty ones.
    const ApplicationLoggerSettings null = ApplicationLoggerSettings::createNull();
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.writeToConsole());
    EXPECT_FALSE(null.writeToFile());
    EXPECT_EQ(null.level(), LogLevel::Critical);
    EXPECT_EQ(null.maxFileSize(), 0);
    EXPECT_EQ(null.maxFileCount(), 0);
    EXPECT_FALSE(null.filterEnabled());
    EXPECT_TRUE(null.filter().isNull());
    EXPECT_TRUE(null.logsDir().isNull());
    EXPECT_NE(null, defaults);
}

TEST(ApplicationLoggerSettings, LimitsAreClamped)
{
    struct Case
    {
        qint64 size;
        qint32 count;
        qint64 expectedSize;
        qint32 expectedCount;
    };
    // Traced from the cases, sizes below 1048576 (0, -1, 1048575, the minimum) become 1048576, and
    // sizes above 1073741824 become 1073741824. Counts below 1 become 1 and counts above 1024
    // become 1024, so both 0 and -1 give 1.
    const Case cases[] = {
        {0, 5000, 1048576, 1024},
        {-1, -1, 1048576, 1},
        {1048575, 0, 1048576, 1},
        {104857600, 50, 104857600, 50},
        {1073741824, 1024, 1073741824, 1024},
        {1073741825, 1025, 1073741824, 1024},
        {std::numeric_limits<qint64>::min(), std::numeric_limits<qint32>::min(), 1048576, 1},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint32>::max(), 1073741824, 1024},
    };
    for (const Case &c : cases) {
        // The trace shows only the size, but all eight sizes differ, so a failure still points at
        // its case.
        SCOPED_TRACE(c.size);
        const ApplicationLoggerSettings settings(true, false, LogLevel::Info, c.size, c.count, true, QStringLiteral("f"),
            QStringLiteral("d"));
        EXPECT_EQ(settings.maxFileSize(), c.expectedSize);
        EXPECT_EQ(settings.maxFileCount(), c.expectedCount);
        EXPECT_FALSE(settings.isNull());
        EXPECT_TRUE(settings.writeToConsole());
        EXPECT_FALSE(settings.writeToFile());
        EXPECT_EQ(settings.level(), LogLevel::Info);
        EXPECT_TRUE(settings.filterEnabled());
        EXPECT_EQ(settings.filter(), QStringLiteral("f"));
        EXPECT_EQ(settings.logsDir(), QStringLiteral("d"));
    }
}

TEST(ApplicationLoggerSettings, EqualityComparesEveryFieldButTheNullFlag)
{
    // Size 0 is raised to 1048576, so this compares equal to the default-constructed settings even
    // though 0 was passed.
    const ApplicationLoggerSettings base(true, true, LogLevel::Debug, 0, 10, false, QString(), QString());
    EXPECT_EQ(base, ApplicationLoggerSettings());

    // Each variant changes one field of base. The size variant uses 2 MiB because any size below 1
    // MiB would be clamped to base's 1048576 and compare equal.
    const ApplicationLoggerSettings variants[] = {
        {false, true, LogLevel::Debug, 0, 10, false, QString(), QString()},
        {true, false, LogLevel::Debug, 0, 10, false, QString(), QString()},
        {true, true, LogLevel::Info, 0, 10, false, QString(), QString()},
        {true, true, LogLevel::Debug, 2 * 1048576, 10, false, QString(), QString()},
        {true, true, LogLevel::Debug, 0, 11, false, QString(), QString()},
        {true, true, LogLevel::Debug, 0, 10, true, QString(), QString()},
        {true, true, LogLevel::Debug, 0, 10, false, QStringLiteral("*"), QString()},
        {true, true, LogLevel::Debug, 0, 10, false, QString(), QStringLiteral("/tmp")},
    };
    for (const ApplicationLoggerSettings &variant : variants)
        EXPECT_NE(variant, base);

    // A copy of the null value keeps the null flag and compares equal to it.
    const ApplicationLoggerSettings null = ApplicationLoggerSettings::createNull();
    ApplicationLoggerSettings copy = null;
    EXPECT_EQ(copy, null);
    EXPECT_TRUE(copy.isNull());
}
