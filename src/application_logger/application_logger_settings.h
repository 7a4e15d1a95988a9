#pragma once

#include "application_logger/log_level.h"

#include <QtCore/QString>

// The configuration of the application logger, copied in and out of it whole.
// The default value holds the defaults (console and files on, level Debug,
// files of 1 MiB, 10 files, filter off, default log directory).
class ApplicationLoggerSettings
{
public:
    static constexpr qint64 kMinMaxFileSize = 1024 * 1024;
    static constexpr qint64 kMaxMaxFileSize = 1024 * 1024 * 1024;
    static constexpr qint32 kMinMaxFileCount = 1;
    static constexpr qint32 kMaxMaxFileCount = 1024;

    ApplicationLoggerSettings();
    // Keeps the values unchanged except the two limits: maxFileSize is clamped
    // to 1 MiB .. 1 GiB and maxFileCount to 1 .. 1024. An empty logsDir means
    // the default log directory. filter holds one wildcard pattern a line.
    ApplicationLoggerSettings(bool writeToConsole, bool writeToFile, LogLevel level, qint64 maxFileSize,
        qint32 maxFileCount, bool filterEnabled, const QString &filter, const QString &logsDir);

    // Both sinks off, level Critical, limits 0, filter off, null strings.
    static ApplicationLoggerSettings createNull();

    bool isNull() const { return m_isNull; }
    bool writeToConsole() const { return m_writeToConsole; }
    bool writeToFile() const { return m_writeToFile; }
    LogLevel level() const { return m_level; }
    qint64 maxFileSize() const { return m_maxFileSize; }
    qint32 maxFileCount() const { return m_maxFileCount; }
    bool filterEnabled() const { return m_filterEnabled; }
    const QString &filter() const { return m_filter; }
    const QString &logsDir() const { return m_logsDir; }

    // Compares every field except the null flag.
    bool operator==(const ApplicationLoggerSettings &other) const;
    bool operator!=(const ApplicationLoggerSettings &other) const { return !(*this == other); }

private:
    bool m_isNull;
    bool m_writeToConsole;
    bool m_writeToFile;
    LogLevel m_level;
    qint64 m_maxFileSize;
    qint32 m_maxFileCount;
    bool m_filterEnabled;
    QString m_filter;
    QString m_logsDir;
};
