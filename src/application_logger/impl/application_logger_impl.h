#pragma once

#include "application_logger/application_logger.h"

#include <QtCore/QByteArrayList>
#include <QtCore5Compat/QRegExp>

#include <QtCore/QList>

#include <atomic>

namespace application_logger_impl {

// The one implementation of ApplicationLogger. Its state is guarded by one
// process-wide recursive mutex, which the logger holds while it logs its own
// messages and while directly connected receivers of logEvent run.
class ApplicationLoggerImpl : public ApplicationLogger
{
    Q_OBJECT

public:
    // The most bytes the recent lines keep.
    static constexpr qint64 kMaxRecentBytes = 1024 * 1024;

    // Applies the default settings, then installs the message handler.
    ApplicationLoggerImpl();
    ~ApplicationLoggerImpl() override;

    ApplicationLoggerSettings settings() const override;
    void setSettings(const ApplicationLoggerSettings &settings) override;
    QString crashReportFilePath() const override;
    void removeCrashReports() override;
    QString recentLogText(qint32 n) const override;
    QFileInfoList logFiles() const override;
    QFileInfoList crashReportFiles() const override;
    QDir logsDir() const override;
    QDir crashReportsDir() const override;

    // The message handler's work for one message, in the logging thread.
    void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

private:
    void compileFilter();
    bool passesFilter(const LogEvent &event) const;
    void writeToConsole(LogLevel level, const QByteArray &line);
    void writeToFile(const QByteArray &line);
    void appendRecentLine(const QByteArray &line);
    void writeCrashReport(const QString &text);
    // Logs one of the logger's own messages (text as a debug stream writes its
    // items). Qt sends a message logged inside the message handler straight to
    // the standard error stream, so once installed the logger hands its own
    // messages to itself.
    void logOwnMessage(QtMsgType type, int line, const char *function, const QString &text);

    ApplicationLoggerSettings m_settings;
    QList<QRegExp> m_filter;
    QByteArrayList m_recentLines;
    qint64 m_recentBytes = 0;
    // Copies of the threshold and the filter switch, read without the mutex
    // to skip work early; the decision itself is taken under the mutex.
    std::atomic<qint32> m_levelValue{LogLevel::Critical};
    std::atomic<bool> m_filterEnabled{false};
    // Set when the settings found no directory that takes a log file.
    bool m_noLogFile = false;
};

} // namespace application_logger_impl
