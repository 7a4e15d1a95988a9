/*
 * Sends crash reports to Qt logging at critical level, under the file-local category "crash".
 */
#include "execution_monitor/core_crash_reporter.h"

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

namespace {

Q_LOGGING_CATEGORY(crashCategory, "crash")

} // namespace

void CoreCrashReporter::onCrashReport(const QString &report)
{
    qCCritical(crashCategory).noquote() << report;
}
