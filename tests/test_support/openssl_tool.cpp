/*
 * Runs the openssl tool to completion with stdout and stderr merged, so the error text carries
 * everything it printed.
 */
#include "openssl_tool.h"

#include <QtCore/QProcess>

bool runOpenSslTool(const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // A crash counts as a failure even when the exit code reads 0.
    if (!process.waitForStarted(30000) || !process.waitForFinished(120000)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}
