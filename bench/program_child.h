#pragma once

#include "child_process_line.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/prctl.h>

#include <csignal>

// The real program as a child of a bench: started in its own directory on a
// loopback port, its console going to a file there, and killed with the bench.
namespace bench_kit {

inline QString programConsolePath(const QString &dir)
{
    return dir + QStringLiteral("/console.txt");
}

inline QByteArray programConsole(const QString &dir)
{
    QFile file(programConsolePath(dir));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts executable in dir with its storage in dir/data and its logs in
// dir/logs, listening on 127.0.0.1:port; extraArguments follow. True once its
// console says it is bound, false when it ended or timeoutMs passed first.
inline bool startProgramChild(QProcess *process, const QString &executable, const QString &dir, quint16 port,
                              const QStringList &extraArguments = {}, int timeoutMs = 120000)
{
    QDir().mkpath(dir + QStringLiteral("/logs"));
    process->setWorkingDirectory(dir);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(programConsolePath(dir));
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(executable, QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                                           QStringLiteral("--storage-dir"), QStringLiteral("data"),
                                           QStringLiteral("--log-dir"), dir + QStringLiteral("/logs")}
                                   + extraArguments);
    const QByteArray bound = QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port).toUtf8();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs && process->state() != QProcess::NotRunning) {
        if (programConsole(dir).contains(bound))
            return true;
        process->waitForFinished(200);
    }
    return programConsole(dir).contains(bound);
}

} // namespace bench_kit
