#pragma once

#include <QtCore/QString>

// How a file hash calculation ended.
class FileHashCalculatorError
{
public:
    enum Value : int {
        NoError = 0,
        NoSuchFileError = 1,
        FileReadError = 2,
        FileModifiedDuringProcessingError = 3,
        FileDeletedDuringProcessingError = 4,
        RangeIsOutOfBoundsError = 5,
        InterruptedError = 6,
        UnspecifiedError = 7,
    };

    FileHashCalculatorError() = default;
    FileHashCalculatorError(Value value) : m_value(value) {}

    // 0..7 map to the value of that number; any other number logs
    // "Unexpected intValue:" at critical level and gives UnspecifiedError.
    static FileHashCalculatorError fromInt(int intValue);

    Value value() const { return m_value; }
    int toInt() const { return m_value; }

    // "NoError", "NoSuchFileError", ...; a value outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number in decimal.
    QString name() const;

    friend bool operator==(FileHashCalculatorError a, FileHashCalculatorError b) { return a.m_value == b.m_value; }
    friend bool operator==(FileHashCalculatorError a, Value b) { return a.m_value == b; }

private:
    Value m_value = NoError;
};
