/*
 * Checks LogLevel's mapping from each Qt message type, its names in both cases, the name and
 * critical log entry it gives for a value outside the five levels, and the threshold rule of
 * passes().
 */
#include "application_logger/log_level.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include "qstring_printer.h"

TEST(LogLevel, NamesAndQtTypes)
{
    struct Case
    {
        QtMsgType type;
        LogLevel level;
        const char *name;
        const char *upperName;
    };
    const Case cases[] = {
        {QtFatalMsg, LogLevel::Fatal, "Fatal", "FATAL"},
        {QtCriticalMsg, LogLevel::Critical, "Critical", "CRITICAL"},
        {QtWarningMsg, LogLevel::Warning, "Warning", "WARNING"},
        {QtInfoMsg, LogLevel::Info, "Info", "INFO"},
        {QtDebugMsg, LogLevel::Debug, "Debug", "DEBUG"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogLevel::fromMsgType(c.type), c.level);
        EXPECT_EQ(c.level.name(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.level.upperCaseName(), QString::fromLatin1(c.upperName));
    }
}

TEST(LogLevel, NameOutsideTheRangeLogsAndReturnsTheNumber)
{
    LogCapture capture;
    // A value outside the five levels is named by its decimal number, and each call also logs a
    // critical message quoting that value, which LogCapture records.
    EXPECT_EQ(LogLevel(7).name(), QStringLiteral("7"));
    EXPECT_EQ(LogLevel(-3).name(), QStringLiteral("-3"));
    EXPECT_TRUE(capture.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: \"7\"")));
    EXPECT_TRUE(capture.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: \"-3\"")));
}

TEST(LogLevel, ThresholdPassesLevelsUpToItsOwn)
{
    const LogLevel all[] = {LogLevel::Fatal, LogLevel::Critical, LogLevel::Warning, LogLevel::Info, LogLevel::Debug};
    for (LogLevel threshold : all) {
        for (LogLevel level : all) {
            SCOPED_TRACE(qPrintable(level.name() + QLatin1String(" at ") + threshold.name()));
            // passes holds exactly when the level's intValue is at most the threshold's, so Debug
            // passes a Debug threshold while Info fails a Warning one.
            EXPECT_EQ(level.passes(threshold), level.intValue() <= threshold.intValue());
        }
    }
    EXPECT_TRUE(LogLevel(LogLevel::Debug).passes(LogLevel::Debug));
    EXPECT_FALSE(LogLevel(LogLevel::Info).passes(LogLevel::Warning));
}
