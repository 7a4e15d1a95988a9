/*
 * Gathers every message sent to Qt's message handler into one process-wide list behind a mutex,
 * kept in arrival order. The constructor empties the list and then installs the handler, and the
 * destructor puts back the earlier handler. Each query copies the list under the lock and searches
 * that copy.
 */
#include "log_capture.h"

#include <QtCore/QMutex>
#include <QtCore/QStringList>

namespace {

QMutex g_mutex;
QList<LogCapture::Entry> g_entries;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&g_mutex);
    // A message without a category is stored with an empty category string, so a null category
    // pointer is never read.
    g_entries.append({type, QString::fromUtf8(context.category ? context.category : ""), message});
}

} // namespace

LogCapture::LogCapture()
{
    clear();
    m_previous = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker locker(&g_mutex);
    return g_entries;
}

QStringList LogCapture::messages() const
{
    QStringList result;
    for (const Entry &entry : entries())
        result.append(entry.message);
    return result;
}

bool LogCapture::contains(const QString &text) const
{
    return count(text) > 0;
}

int LogCapture::count(const QString &text) const
{
    int n = 0;
    for (const Entry &entry : entries())
        n += entry.message.contains(text) ? 1 : 0;
    return n;
}

bool LogCapture::contains(QtMsgType type, const QString &text) const
{
    for (const Entry &entry : entries()) {
        if (entry.type == type && entry.message.contains(text))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    QMutexLocker locker(&g_mutex);
    g_entries.clear();
}
