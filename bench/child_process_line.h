#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QString>

// For benches that run their server or clients in a child process: waits up
// to timeoutMs for a line of the child's output that starts with prefix and
// returns the rest of it, trimmed; empty when none came or the child ended.
inline QString waitForLine(QProcess *process, const QString &prefix, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeoutMs) {
        while (process->canReadLine()) {
            const QString line = QString::fromUtf8(process->readLine()).trimmed();
            if (line.startsWith(prefix)) {
                return line.mid(prefix.size()).trimmed();
            }
        }
        if (process->state() == QProcess::NotRunning) {
            break;
        }
        process->waitForReadyRead(100);
    }
    return QString();
}
