#include "application_logger/impl/application_logger_impl.h"

#include "application_logger/impl/crash_report_file.h"
#include "application_logger/impl/log_file_rotation.h"
#include "application_logger/impl/owner_only_directory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace application_logger_impl {

namespace {

// Guards the logger's state, its sinks and the emission of logEvent. Recursive
// because the logger logs while holding it, and so may receivers of logEvent.
QRecursiveMutex g_mutex;

// The current log file; it stays open from line to line until it rotates.
// Made on first use and never destroyed, so that a message logged late in
// process exit still finds it.
QFile &logFile()
{
    static QFile *const file = new QFile;
    return *file;
}

std::atomic<ApplicationLoggerImpl *> g_installedLogger{nullptr};

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (ApplicationLoggerImpl *logger = g_installedLogger.load(std::memory_order_acquire)) {
        logger->handleMessage(type, context, message);
        return;
    }
    const QByteArray text = message.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
}

// Run when the application object is destroyed: from then on Qt's own handler.
void restoreDefaultHandler()
{
    g_installedLogger.store(nullptr, std::memory_order_release);
    qInstallMessageHandler(nullptr);
}

// The application data location + "/" + name, created with its parents when
// create is set; the current directory when there is no such location or it
// cannot be created.
QDir applicationDataSubdir(const QString &name, bool create)
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!location.isEmpty()) {
        const QString path = location + QLatin1Char('/') + name;
        if (!create || OwnerOnlyDirectory::makePath(path))
            return QDir(path);
    }
    return QDir(QString());
}

// The items as a debug stream writes them: separated by blanks, strings quoted.
template<typename... Items>
QString debugText(const Items &...items)
{
    QString text;
    {
        QDebug stream(&text);
        (stream << ... << items);
    }
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The application data location + "/logs"; empty when there is no such location.
QString defaultLogsPath()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return location.isEmpty() ? QString() : location + QStringLiteral("/logs");
}

// Why path cannot hold log files, made with its parents when create is set;
// empty when it can. A directory the server's user may not write looks usable
// until a file is made in it, so one is made and removed.
QString logsDirProblem(const QString &path, bool create)
{
    const QFileInfo info(path);
    if (!create)
        return QString();
    if (info.exists() && !info.isDir())
        return QStringLiteral("it is not a directory");
    if (!info.exists() && !OwnerOnlyDirectory::makePath(path)) {
        // The nearest part that exists tells why nothing could be made below it.
        QFileInfo existing(info.absoluteFilePath());
        while (!existing.exists() && !existing.isRoot())
            existing = QFileInfo(existing.absolutePath());
        if (existing.exists() && !existing.isDir())
            return QStringLiteral("it cannot be created: %1 is not a directory")
                .arg(debugText(existing.absoluteFilePath()));
        if (existing.exists() && !existing.isWritable())
            return QStringLiteral("it cannot be created: %1 is not writable")
                .arg(debugText(existing.absoluteFilePath()));
        return QStringLiteral("it cannot be created");
    }
    QTemporaryFile probe(QDir(path).absoluteFilePath(QStringLiteral(".log-probe-XXXXXX")));
    if (!probe.open()) {
        const QString reason = probe.errorString();
        return reason.isEmpty() ? QStringLiteral("no file can be created in it")
                                : QStringLiteral("no file can be created in it: %1").arg(reason);
    }
    return QString();
}

} // namespace

ApplicationLoggerImpl::ApplicationLoggerImpl()
    : m_settings(ApplicationLoggerSettings::createNull())
{
    qRegisterMetaType<LogEvent>("LogEvent");
    // The defaults hold silently until the application configures the
    // logger, which then says once where its log goes; nothing is created on
    // disk before a line or a report is written there.
    m_settings = ApplicationLoggerSettings();
    m_levelValue.store(m_settings.level().intValue(), std::memory_order_relaxed);
    m_filterEnabled.store(m_settings.filterEnabled(), std::memory_order_relaxed);
    compileFilter();
    CrashReportFile::prepare(crashReportsDir());
    g_installedLogger.store(this, std::memory_order_release);
    qInstallMessageHandler(&messageHandler);
    qAddPostRoutine(&restoreDefaultHandler);
}

ApplicationLoggerImpl::~ApplicationLoggerImpl()
{
    ApplicationLoggerImpl *self = this;
    if (g_installedLogger.compare_exchange_strong(self, nullptr)) {
        const QtMessageHandler current = qInstallMessageHandler(nullptr);
        if (current != &messageHandler)
            qInstallMessageHandler(current);
    }
    QMutexLocker locker(&g_mutex);
    logFile().close();
}

ApplicationLoggerSettings ApplicationLoggerImpl::settings() const
{
    QMutexLocker locker(&g_mutex);
    return m_settings;
}

void ApplicationLoggerImpl::setSettings(const ApplicationLoggerSettings &settings)
{
    QMutexLocker locker(&g_mutex);
    if (settings == m_settings)
        return;
    m_settings = settings;
    m_levelValue.store(m_settings.level().intValue(), std::memory_order_relaxed);
    m_filterEnabled.store(m_settings.filterEnabled(), std::memory_order_relaxed);
    compileFilter();
    const QDir crashDir = crashReportsDir();
    CrashReportFile::prepare(crashDir);

    logOwnMessage(QtInfoMsg, __LINE__, Q_FUNC_INFO,
        debugText("Logs write to a log files are:", m_settings.writeToFile() ? "ENABLED" : "DISABLED"));
    m_noLogFile = false;
    if (m_settings.writeToFile()) {
        const QString configured = QDir::toNativeSeparators(m_settings.logsDir());
        const QString configuredProblem = configured.isEmpty() ? QString() : logsDirProblem(configured, true);
        QString current;
        QString defaultProblem;
        if (!configured.isEmpty() && configuredProblem.isEmpty()) {
            current = QDir(configured).absolutePath();
        } else {
            const QString fallback = defaultLogsPath();
            defaultProblem = fallback.isEmpty() ? QStringLiteral("there is no application data location")
                                                : logsDirProblem(fallback, true);
            if (defaultProblem.isEmpty())
                current = QDir(fallback).absolutePath();
        }
        if (current.isEmpty()) {
            // Said once, and where it is seen: no file will ever hold it.
            m_noLogFile = true;
            const QString defaultText =
                QStringLiteral("the default log directory %1: %2").arg(debugText(defaultLogsPath()), defaultProblem);
            const QString text =
                QStringLiteral("No log file can be written: cannot use %1. %2")
                    .arg(configured.isEmpty() ? defaultText
                                              : QStringLiteral("the log directory %1: %2, nor %3")
                                                    .arg(debugText(configured), configuredProblem, defaultText),
                         m_settings.writeToConsole()
                             ? QStringLiteral("The log goes to standard output and standard error only.")
                             : QStringLiteral("The log is not kept."));
            logOwnMessage(QtWarningMsg, __LINE__, Q_FUNC_INFO, text);
            if (!m_settings.writeToConsole()) {
                const QByteArray line = text.toLocal8Bit() + '\n';
                std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
            }
        } else {
            // The logs still go somewhere, but not where the operator looks for them.
            if (!configuredProblem.isEmpty())
                logOwnMessage(QtWarningMsg, __LINE__, Q_FUNC_INFO,
                              QStringLiteral("Cannot use the log directory %1: %2. Logs go to %3 instead.")
                                  .arg(debugText(configured), configuredProblem, debugText(current)));
            logOwnMessage(QtInfoMsg, __LINE__, Q_FUNC_INFO, debugText("Current Logs directory:", current));
        }
    }
    logOwnMessage(
        QtInfoMsg, __LINE__, Q_FUNC_INFO, debugText("Current Crash Reports directory:", crashDir.absolutePath()));
}

QString ApplicationLoggerImpl::crashReportFilePath() const
{
    return QStringLiteral("crash-") + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy-hh-mm-ss"))
        + QStringLiteral(".log");
}

void ApplicationLoggerImpl::removeCrashReports()
{
    const QFileInfoList files = log_file_rotation::listLogFiles(crashReportsDir());
    for (const QFileInfo &info : files)
        QFile::remove(info.absoluteFilePath());
}

QString ApplicationLoggerImpl::recentLogText(qint32 n) const
{
    QMutexLocker locker(&g_mutex);
    QByteArray text = m_recentLines.join();
    if (n >= 0 && n < text.size())
        text.truncate(n);
    return QString::fromUtf8(text);
}

QFileInfoList ApplicationLoggerImpl::logFiles() const
{
    QMutexLocker locker(&g_mutex);
    return log_file_rotation::listLogFiles(logsDir());
}

QFileInfoList ApplicationLoggerImpl::crashReportFiles() const
{
    QMutexLocker locker(&g_mutex);
    return log_file_rotation::listLogFiles(crashReportsDir());
}

QDir ApplicationLoggerImpl::logsDir() const
{
    QMutexLocker locker(&g_mutex);
    // Directories are made only for files that are to be written.
    const bool create = m_settings.writeToFile();
    const QString configured = QDir::toNativeSeparators(m_settings.logsDir());
    if (!configured.isEmpty() && logsDirProblem(configured, create).isEmpty())
        return QDir(configured);
    const QString fallback = defaultLogsPath();
    if (!fallback.isEmpty() && !m_noLogFile)
        logsDirProblem(fallback, create);
    return QDir(fallback);
}

QDir ApplicationLoggerImpl::crashReportsDir() const
{
    // Made by the first crash report (CrashReportFile).
    return applicationDataSubdir(QStringLiteral("crash_reports"), false);
}

void ApplicationLoggerImpl::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg && context.category && std::strcmp(context.category, "crash") == 0)
        writeCrashReport(message);

    // Messages below the threshold cost no more than this check.
    if (!LogLevel::fromMsgType(type).passes(LogLevel(m_levelValue.load(std::memory_order_relaxed))))
        return;

    const LogEvent event(type, context, message);
    // Formatting needs no lock; done here, threads format in parallel.
    if (!m_filterEnabled.load(std::memory_order_relaxed))
        event.toLine();

    QMutexLocker locker(&g_mutex);
    if (!event.level().passes(m_settings.level()))
        return;
    if (m_settings.filterEnabled() && !passesFilter(event))
        return;
    const QByteArray &text = event.toLine();
    QByteArray line;
    line.reserve(text.size() + 2);
    line += text;
    line += "\r\n";
    if (m_settings.writeToConsole())
        writeToConsole(event.level(), line);
    if (m_settings.writeToFile())
        writeToFile(line);
    appendRecentLine(line);
    emit logEvent(event);
}

void ApplicationLoggerImpl::compileFilter()
{
    m_filter.clear();
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = m_settings.filter().split(lineBreak);
    for (const QString &pattern : lines) {
        if (pattern.isEmpty() || pattern.startsWith(QLatin1Char('#')))
            continue;
        m_filter.append(QRegExp(pattern, Qt::CaseSensitive, QRegExp::Wildcard));
    }
}

bool ApplicationLoggerImpl::passesFilter(const LogEvent &event) const
{
    const QString &name = event.shortFunctionName();
    for (const QRegExp &pattern : m_filter) {
        if (pattern.indexIn(name) == 0)
            return true;
    }
    return false;
}

void ApplicationLoggerImpl::writeToConsole(LogLevel level, const QByteArray &line)
{
    // There is no debugger-output channel on this platform: the standard streams only.
    const size_t size = static_cast<size_t>(line.size());
    if (level.intValue() <= LogLevel::Warning) {
        std::fwrite(line.constData(), 1, size, stderr);
    } else {
        std::fwrite(line.constData(), 1, size, stdout);
        std::fflush(stdout);
    }
}

void ApplicationLoggerImpl::writeToFile(const QByteArray &line)
{
    if (m_noLogFile)
        return;
    QFile &file = logFile();
    // The position is the size: the logger is the file's only writer.
    if (file.isOpen() && file.pos() > m_settings.maxFileSize())
        file.close();
    if (!file.isOpen()) {
        const QDir dir = logsDir();
        if (!log_file_rotation::openNewLogFile(file, dir))
            return;
        log_file_rotation::pruneLogFiles(dir, m_settings.maxFileCount(), file.fileName());
    }
    if (file.write(line) <= 0)
        file.close();
}

void ApplicationLoggerImpl::appendRecentLine(const QByteArray &line)
{
    m_recentLines.append(line);
    m_recentBytes += line.size();
    while (!m_recentLines.isEmpty() && m_recentBytes > kMaxRecentBytes) {
        m_recentBytes -= m_recentLines.constFirst().size();
        m_recentLines.removeFirst();
    }
}

void ApplicationLoggerImpl::writeCrashReport(const QString &text)
{
    const QDir dir = crashReportsDir();
    const QString path = CrashReportFile::write(dir, crashReportFilePath(), text);
    if (path.isEmpty())
        logOwnMessage(
            QtWarningMsg, __LINE__, Q_FUNC_INFO, debugText("Could not write Crash Report in:", dir.absolutePath()));
    else
        logOwnMessage(QtDebugMsg, __LINE__, Q_FUNC_INFO, debugText("Wrote new Crash Report by path:", path));
}

void ApplicationLoggerImpl::logOwnMessage(QtMsgType type, int line, const char *function, const QString &text)
{
    if (g_installedLogger.load(std::memory_order_acquire) == this) {
        const QMessageLogContext context(__FILE__, line, function, "default");
        handleMessage(type, context, text);
        return;
    }
    // Not installed yet (construction): whatever handler is in force.
    const QMessageLogger logger(__FILE__, line, function);
    if (type == QtWarningMsg)
        logger.warning().noquote() << text;
    else if (type == QtInfoMsg)
        logger.info().noquote() << text;
    else
        logger.debug().noquote() << text;
}

} // namespace application_logger_impl
