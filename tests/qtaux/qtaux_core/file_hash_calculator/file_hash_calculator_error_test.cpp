/*
 * Checks that FileHashCalculatorError maps the numbers 0 to 7 to named values and back without
 * logging, and that any other number is reported through a critical message.
 */
#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator_error.h"

#include "log_capture.h"

#include <gtest/gtest.h>

TEST(FileHashCalculatorError, NamesOfAllValues)
{
    const char *names[] = {"NoError",
                           "NoSuchFileError",
                           "FileReadError",
                           "FileModifiedDuringProcessingError",
                           "FileDeletedDuringProcessingError",
                           "RangeIsOutOfBoundsError",
                           "InterruptedError",
                           "UnspecifiedError"};
    LogCapture log;
    for (int i = 0; i < 8; ++i) {
        const FileHashCalculatorError error = FileHashCalculatorError::fromInt(i);
        EXPECT_EQ(error.toInt(), i);
        EXPECT_EQ(error.name(), QString::fromLatin1(names[i]));
    }
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(FileHashCalculatorError, NumbersOutsideTheEnumeration)
{
    for (int value : {8, -1, 1000}) {
        SCOPED_TRACE(value);
        LogCapture log;
        // fromInt falls back to UnspecifiedError for an unknown number, while a value cast in
        // directly keeps the number, which name() then prints as digits.
        EXPECT_EQ(FileHashCalculatorError::fromInt(value), FileHashCalculatorError::UnspecifiedError);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue: %1").arg(value)));

        // Cleared so the next check sees only the message name() logs.
        log.clear();
        const FileHashCalculatorError raw(static_cast<FileHashCalculatorError::Value>(value));
        EXPECT_EQ(raw.name(), QString::number(value));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: %1").arg(value)));
    }
}
