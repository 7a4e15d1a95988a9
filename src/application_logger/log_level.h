#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The severity of a log record, from Fatal (0) to Debug (4). A record passes a
// threshold when its value is less than or equal to the threshold's value, so
// the threshold Debug passes everything and Warning passes Fatal, Critical and
// Warning. The value is kept as given, also outside 0..4.
class LogLevel
{
public:
    enum Value : qint32 {
        Fatal = 0,
        Critical = 1,
        Warning = 2,
        Info = 3,
        Debug = 4,
    };

    constexpr LogLevel() = default;
    constexpr LogLevel(Value value) : m_value(value) {}
    constexpr explicit LogLevel(qint32 value) : m_value(value) {}

    // Fatal, critical, warning and info map to their levels; debug and any
    // other type to Debug.
    static LogLevel fromMsgType(QtMsgType type);

    constexpr qint32 intValue() const { return m_value; }

    // "Fatal", "Critical", "Warning", "Info" or "Debug". A value outside 0..4
    // logs a critical message and returns the number in decimal.
    QString name() const;
    // The name in upper case, as log lines print it.
    QString upperCaseName() const;

    constexpr bool passes(LogLevel threshold) const { return m_value <= threshold.m_value; }

    friend constexpr bool operator==(LogLevel a, LogLevel b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(LogLevel a, LogLevel b) { return a.m_value != b.m_value; }

private:
    qint32 m_value = Debug;
};
