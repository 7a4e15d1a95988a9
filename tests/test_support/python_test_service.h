#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

// A local service for tests written in Python: Debian's python3 (which carries
// the python3-* packages the scripts import, whatever python3 comes first in
// PATH) runs the script unprivileged. The script prints one JSON object per
// line on stdout, first {"event": "listening", "port": N} once it listens on a
// free loopback port; it reads commands from stdin and ends when stdin closes.
// Its stderr is dropped.
//
//     PythonTestService service([this](const QJsonObject &event) { record(event); });
//     if (!service.start(script, arguments, QStringLiteral("the SMTP test server")))
//         fail(service.startError());
class PythonTestService
{
public:
    using EventHandler = std::function<void(const QJsonObject &event)>;

    // Every line after the "listening" one goes to onEvent, in order, as
    // readOutput() or waitFor() read it.
    explicit PythonTestService(EventHandler onEvent);
    // Closes stdin and waits up to 5 s for the script to end, then kills it.
    ~PythonTestService();
    PythonTestService(const PythonTestService &) = delete;
    PythonTestService &operator=(const PythonTestService &) = delete;

    // Starts the script and waits up to 60 s for its port. False when it could
    // not start or ended first; startError() says why, naming the service by
    // name.
    bool start(const QString &script, const QStringList &arguments, const QString &name);
    // Marks the service as not started, for a failure before start().
    void setStartError(const QString &error) { m_startError = error; }

    bool isListening() const { return m_port != 0; }
    QString startError() const { return m_startError; }
    quint16 port() const { return m_port; }

    // Sends a command line to the script's stdin.
    void write(const QByteArray &line);
    // Hands the complete lines that arrived so far to the event handler.
    void readOutput();
    // Pumps the event loop, reading output, until the predicate holds or the
    // time is up.
    bool waitFor(const std::function<bool()> &predicate, int timeoutMs);

private:
    EventHandler m_onEvent;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending;
    quint16 m_port = 0;
    QString m_startError;
};
