/*
 * Raising reads the soft and hard limits, picks a target and asks the kernel at most once; the
 * Change records the soft limit before, the limit in force after, and the errno of a failed call.
 * log turns that record into one line.
 */
#include "kestro_server_app/impl/open_file_limit.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace kestro_server_app_impl {

namespace {

// What an unlimited hard limit allows in fact (fs.nr_open), or the
// kernel's default when that cannot be read.
rlim_t perProcessMaximum()
{
    QFile file(QStringLiteral("/proc/sys/fs/nr_open"));
    bool ok = false;
    qint64 value = 0;
    if (file.open(QIODevice::ReadOnly)) {
        value = file.readAll().trimmed().toLongLong(&ok);
    }
    // A missing, unreadable, non-numeric or non-positive value falls back to 1048576.
    return ok && value > 0 ? rlim_t(value) : rlim_t(1048576);
}

} // namespace

OpenFileLimit::Change OpenFileLimit::raiseToHardLimit()
{
    Change change;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        change.error = errno;
        return change;
    }
    // After starts equal to before, so any early return reports no change.
    change.before = change.after = qint64(limit.rlim_cur);
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? perProcessMaximum() : limit.rlim_max;
    // An unlimited soft limit, or one already at or above the target, is left alone rather than
    // lowered.
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= wanted) {
        return change;
    }
    limit.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        change.error = errno;
        return change;
    }
    change.after = qint64(wanted);
    return change;
}

void OpenFileLimit::log(const Change &change)
{
    // When getrlimit itself failed, before is still 0 in this message.
    if (change.error != 0) {
        qWarning().noquote() << QStringLiteral("Cannot raise the open file limit of %1: %2")
                                    .arg(change.before)
                                    .arg(QString::fromLocal8Bit(std::strerror(change.error)));
    } else if (change.after != change.before) {
        qInfo().noquote() << QStringLiteral("Open file limit raised from %1 to %2.").arg(change.before).arg(change.after);
    } else {
        qInfo().noquote() << QStringLiteral("Open file limit: %1.").arg(change.after);
    }
}

} // namespace kestro_server_app_impl
