#pragma once

// Runs the server program as a child process in a working directory and
// collects what it prints (standard output and error merged).

#include "free_server_port.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace kestro_server_app_test {

class KestroServerProcess
{
public:
    explicit KestroServerProcess(const QString &workingDirectory,
                                 QProcess::ProcessChannelMode channelMode = QProcess::MergedChannels)
    {
        m_process.setWorkingDirectory(workingDirectory);
        m_process.setProcessChannelMode(channelMode);
    }

    ~KestroServerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Runs in the child between fork and exec, e.g. to lower a resource limit.
    void setChildProcessModifier(const std::function<void()> &modifier) { m_process.setChildProcessModifier(modifier); }

    void start(const QStringList &arguments)
    {
        startThrough(QString(), {}, arguments);
    }

    // Starts the server through another program (such as setpriv, to run it
    // as another user) given its own arguments before the server's path.
    void startThrough(const QString &program, const QStringList &programArguments, const QStringList &arguments)
    {
        if (program.isEmpty()) {
            m_process.start(QStringLiteral(KESTRO_SERVER_EXECUTABLE), arguments);
        } else {
            m_process.start(program, programArguments + QStringList{QStringLiteral(KESTRO_SERVER_EXECUTABLE)} + arguments);
        }
        ASSERT_TRUE(m_process.waitForStarted(30000)) << m_process.errorString().toStdString();
    }

    void setEnvironment(const QProcessEnvironment &environment) { m_process.setProcessEnvironment(environment); }

    // True once the output holds the text; false when the process ended or
    // the time ran out first.
    bool waitForOutput(const QString &text, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!output().contains(text)) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
                return output().contains(text);
            }
            m_process.waitForReadyRead(100);
        }
        return true;
    }

    // The exit code, or -1000 when the process did not end normally in time.
    int waitForExit(int timeoutMs = 60000)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs)) {
            return -1000;
        }
        output();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
    }

    qint64 processId() const { return m_process.processId(); }

    void sendSignal(int signalNumber) { ::kill(static_cast<pid_t>(m_process.processId()), signalNumber); }

    const QString &output()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }

    QString standardError() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QString m_output;
};

// A loopback port for a server process the test starts (see freeServerPort).
inline quint16 freeLoopbackPort()
{
    const quint16 port = test_support::freeServerPort();
    EXPECT_NE(port, 0) << "no free loopback port below the ephemeral range";
    return port;
}

} // namespace kestro_server_app_test
