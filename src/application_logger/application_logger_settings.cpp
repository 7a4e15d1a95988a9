/*
 * Builds logger configurations. The constructors make ordinary values, and createNull() makes the
 * empty value that the logger holds before its defaults are applied. Equality decides whether
 * setSettings() applies and logs a new value.
 */
#include "application_logger/application_logger_settings.h"

#include <algorithm>

// The default maximum file size is the lower limit, 1 MiB. The filter and log directory are empty
// rather than null, but QString compares by content, so they still equal createNull()'s null
// strings.
ApplicationLoggerSettings::ApplicationLoggerSettings()
    : m_isNull(false)
    , m_writeToConsole(true)
    , m_writeToFile(true)
    , m_level(LogLevel::Debug)
    , m_maxFileSize(kMinMaxFileSize)
    , m_maxFileCount(10)
    , m_filterEnabled(false)
    , m_filter(QLatin1String(""))
    , m_logsDir(QLatin1String(""))
{
}

ApplicationLoggerSettings::ApplicationLoggerSettings(bool writeToConsole, bool writeToFile, LogLevel level,
    qint64 maxFileSize, qint32 maxFileCount, bool filterEnabled, const QString &filter, const QString &logsDir)
    : m_isNull(false)
    , m_writeToConsole(writeToConsole)
    , m_writeToFile(writeToFile)
    , m_level(level)
    , m_maxFileSize(std::clamp(maxFileSize, kMinMaxFileSize, kMaxMaxFileSize))
    , m_maxFileCount(std::clamp(maxFileCount, kMinMaxFileCount, kMaxMaxFileCount))
    , m_filterEnabled(filterEnabled)
    , m_filter(filter)
    , m_logsDir(logsDir)
{
}

ApplicationLoggerSettings ApplicationLoggerSettings::createNull()
{
    ApplicationLoggerSettings settings;
    // The default is the starting point and every field is then overwritten, so only the null flag
    // tells this value apart by flag; its limits of 0 cannot come from either constructor.
    settings.m_isNull = true;
    settings.m_writeToConsole = false;
    settings.m_writeToFile = false;
    settings.m_level = LogLevel::Critical;
    settings.m_maxFileSize = 0;
    settings.m_maxFileCount = 0;
    settings.m_filterEnabled = false;
    settings.m_filter = QString();
    settings.m_logsDir = QString();
    return settings;
}

bool ApplicationLoggerSettings::operator==(const ApplicationLoggerSettings &other) const
{
    // The null flag is left out, so a null value and a non-null one with the same fields compare
    // equal.
    return m_writeToConsole == other.m_writeToConsole && m_writeToFile == other.m_writeToFile
        && m_level == other.m_level && m_maxFileSize == other.m_maxFileSize
        && m_maxFileCount == other.m_maxFileCount && m_filterEnabled == other.m_filterEnabled
        && m_filter == other.m_filter && m_logsDir == other.m_logsDir;
}
