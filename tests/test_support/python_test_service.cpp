/*
 * Runs a Python script as a child process and turns each line it prints into a JSON object. The
 * first "listening" line sets the port, and every other line goes to the event handler. start()
 * waits for that port through waitFor(), which reads output on each poll as well as on
 * readyReadStandardOutput.
 */
#include "python_test_service.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QTest>

PythonTestService::PythonTestService(EventHandler onEvent)
    : m_onEvent(std::move(onEvent))
    , m_process(std::make_unique<QProcess>())
{
}

PythonTestService::~PythonTestService()
{
    // There is nothing to end when the script never started or has already exited.
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool PythonTestService::start(const QString &script, const QStringList &arguments, const QString &name)
{
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // The libraries' own log lines and warnings are of no interest here.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    m_process->start(QStringLiteral(KESTRO_TEST_SERVICE_PYTHON), QStringList{script} + arguments);
    if (!m_process->waitForStarted(30000)) {
        m_startError = QStringLiteral("cannot start %1: %2")
                           .arg(QStringLiteral(KESTRO_TEST_SERVICE_PYTHON), m_process->errorString());
        return false;
    }
    // The second port check covers a script that exited before it reported a port, which also ends
    // the wait.
    if (!waitFor([this] { return m_port != 0 || m_process->state() == QProcess::NotRunning; }, 60000)
        || m_port == 0) {
        m_startError = QStringLiteral("%1 did not report its port").arg(name);
        return false;
    }
    return true;
}

void PythonTestService::write(const QByteArray &line)
{
    m_process->write(line);
}

void PythonTestService::readOutput()
{
    m_pending += m_process->readAllStandardOutput();
    qsizetype end;
    // A partial line stays in m_pending until its newline arrives: "ab\ncd" hands on "ab" and
    // keeps "cd".
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        // A line that is not JSON gives an empty object, which goes to the handler. Once the port
        // is set, a later "listening" line is handed on like any other.
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (m_port == 0 && event.value(QStringLiteral("event")).toString() == QLatin1String("listening"))
            m_port = static_cast<quint16>(event.value(QStringLiteral("port")).toInt());
        else
            m_onEvent(event);
    }
}

bool PythonTestService::waitFor(const std::function<bool()> &predicate, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            readOutput();
            return predicate();
        },
        timeoutMs);
}
