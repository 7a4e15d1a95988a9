#pragma once

#include "application_logger/application_logger_settings.h"
#include "application_logger/log_event.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>
#include <QtCore/QString>

// The process-wide sink of all diagnostic output. The one instance installs
// itself as Qt's message handler and turns every message of every thread into
// one line ("hh:mm:ss:zzz LEVEL function:line - message" and CR LF) for the
// console, the rotating log files and the recent-text buffer. A critical
// message of the category "crash" is also written into a crash-report file of
// its own. All operations may be called from any thread.
class ApplicationLogger : public QObject
{
    Q_OBJECT

public:
    // The one logger, made on the first call and destroyed at process exit.
    static ApplicationLogger *instance();

    ~ApplicationLogger() override;

    virtual ApplicationLoggerSettings settings() const = 0;
    // Applies settings that differ from the current ones and logs them. The
    // defaults of a new logger are applied without a word, so a start-up that
    // configures it says once where its log goes. An open log file stays open
    // until it rotates.
    virtual void setSettings(const ApplicationLoggerSettings &settings) = 0;
    // The bare name for a crash report made now: "crash-dd-MM-yyyy-hh-mm-ss.log".
    virtual QString crashReportFilePath() const = 0;
    // Deletes every "*.log" file of the crash-report directory; failures are ignored.
    virtual void removeCrashReports() = 0;
    // The first n bytes of the recent lines (all of them for a negative n),
    // decoded from UTF-8. The buffer keeps the newest lines, at most 1 MiB.
    virtual QString recentLogText(qint32 n) const = 0;
    // The "*.log" files of the log directory, oldest first.
    virtual QFileInfoList logFiles() const = 0;
    // The "*.log" files of the crash-report directory, oldest first.
    virtual QFileInfoList crashReportFiles() const = 0;
    // The configured log directory, or the application data location +
    // "/logs"; created only while log files are on.
    virtual QDir logsDir() const = 0;
    // The application data location + "/crash_reports"; created by the first
    // crash report.
    virtual QDir crashReportsDir() const = 0;

signals:
    // Emitted in the logging thread for every record that passes the level
    // threshold and the filter. A receiver must not log for every event.
    void logEvent(const LogEvent &event);

protected:
    explicit ApplicationLogger(QObject *parent = nullptr);
};
