/*
 * Converts Qt message types to LogLevel and turns levels into display names, falling back to the
 * decimal number for values outside the enum.
 */
#include "application_logger/log_level.h"

#include <QtCore/QDebug>

LogLevel LogLevel::fromMsgType(QtMsgType type)
{
    switch (type) {
    case QtFatalMsg:
        return Fatal;
    case QtCriticalMsg:
        return Critical;
    case QtWarningMsg:
        return Warning;
    case QtInfoMsg:
        return Info;
    case QtDebugMsg:
        // QtDebugMsg breaks out so it shares the Debug fallback with any value not listed above.
        break;
    }
    return Debug;
}

QString LogLevel::name() const
{
    switch (m_value) {
    case Fatal:
        return QStringLiteral("Fatal");
    case Critical:
        return QStringLiteral("Critical");
    case Warning:
        return QStringLiteral("Warning");
    case Info:
        return QStringLiteral("Info");
    case Debug:
        return QStringLiteral("Debug");
    }
    const QString number = QString::number(m_value);
    qCritical() << "Unexpected m_value:" << number;
    return number;
}

QString LogLevel::upperCaseName() const
{
    switch (m_value) {
    case Fatal:
        return QStringLiteral("FATAL");
    case Critical:
        return QStringLiteral("CRITICAL");
    case Warning:
        return QStringLiteral("WARNING");
    case Info:
        return QStringLiteral("INFO");
    case Debug:
        return QStringLiteral("DEBUG");
    }
    // Only values outside the enum get here; name() then logs a critical message and returns the
    // number, so 7 gives "7".
    return name().toUpper();
}
