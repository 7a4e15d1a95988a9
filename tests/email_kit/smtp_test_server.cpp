#include "smtp_test_server.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

struct SmtpTestCertificates
{
    QTemporaryDir directory;
    QString error;

    QString path(const char *name) const { return directory.filePath(QString::fromLatin1(name)); }
};

bool runOpenSsl(const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted(30000) || !process.waitForFinished(120000)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

const SmtpTestCertificates &smtpTestCertificates()
{
    static SmtpTestCertificates certificates = [] {
        SmtpTestCertificates result;
        const QString ca = result.path("ca.crt");
        const QString caKey = result.path("ca.key");
        const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        const bool ok =
            runOpenSsl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                           + QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), ca,
                                         QStringLiteral("-subj"), QStringLiteral("/CN=Kestro Test Mail CA"),
                                         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-addext"),
                                         QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                         QStringLiteral("-addext"),
                                         QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                       &result.error)
            && runOpenSsl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                              + QStringList{QStringLiteral("-keyout"), result.path("server.key"),
                                            QStringLiteral("-out"), result.path("server.crt"),
                                            QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                                            QStringLiteral("-addext"),
                                            QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                                            QStringLiteral("-addext"), QStringLiteral("basicConstraints=CA:FALSE"),
                                            QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey,
                                            QStringLiteral("-days"), QStringLiteral("2")},
                          &result.error)
            && runOpenSsl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                              + QStringList{QStringLiteral("-keyout"), result.path("untrusted.key"),
                                            QStringLiteral("-out"), result.path("untrusted.crt"),
                                            QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                                            QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost"),
                                            QStringLiteral("-days"), QStringLiteral("2")},
                          &result.error);
        if (!ok && result.error.isEmpty())
            result.error = QStringLiteral("openssl failed");
        return result;
    }();
    return certificates;
}

} // namespace

SmtpTestServer::SmtpTestServer(Tls tls, const QStringList &extraArguments)
    : m_process(std::make_unique<QProcess>())
{
    QStringList arguments{QStringLiteral(KESTRO_SMTP_TEST_SERVER_SCRIPT)};
    if (tls != Tls::None) {
        if (!smtpTestCertificates().error.isEmpty()) {
            m_startError = smtpTestCertificates().error;
            return;
        }
        arguments << QStringLiteral("--cert") << serverCertificatePath() << QStringLiteral("--key")
                  << serverKeyPath();
        if (tls == Tls::Smtps)
            arguments << QStringLiteral("--smtps");
    } else {
        arguments << QStringLiteral("--no-starttls");
    }
    arguments += extraArguments;

    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // aiosmtpd's own log lines and warnings are of no interest here.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    m_process->start(QStringLiteral(KESTRO_SMTP_TEST_PYTHON), arguments);
    if (!m_process->waitForStarted(30000)) {
        m_startError = QStringLiteral("cannot start %1: %2").arg(QStringLiteral(KESTRO_SMTP_TEST_PYTHON),
                                                                  m_process->errorString());
        return;
    }
    if (!waitFor([this] { return m_port != 0 || m_process->state() == QProcess::NotRunning; }, 60000)
        || m_port == 0)
        m_startError = QStringLiteral("the SMTP test server did not report its port");
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

void SmtpTestServer::readOutput()
{
    m_pending += m_process->readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QString name = object.value(QStringLiteral("event")).toString();
        if (name == QLatin1String("listening")) {
            m_port = static_cast<quint16>(object.value(QStringLiteral("port")).toInt());
            continue;
        }
        Event event;
        event.event = name;
        event.connection = object.value(QStringLiteral("connection")).toInt();
        event.tls = object.value(QStringLiteral("tls")).toBool();
        event.line = object.value(QStringLiteral("line")).toString();
        event.raw = QByteArray::fromBase64(object.value(QStringLiteral("raw")).toString().toLatin1());
        event.content = QByteArray::fromBase64(object.value(QStringLiteral("content")).toString().toLatin1());
        m_events.append(event);
    }
}

QList<SmtpTestServer::Event> SmtpTestServer::events()
{
    readOutput();
    return m_events;
}

QStringList SmtpTestServer::commands(int connection)
{
    QStringList result;
    for (const Event &event : events()) {
        if (event.event == QLatin1String("command") && (connection == 0 || event.connection == connection))
            result.append(event.line);
    }
    return result;
}

QList<SmtpTestServer::Event> SmtpTestServer::dataEvents()
{
    QList<Event> result;
    for (const Event &event : events()) {
        if (event.event == QLatin1String("data"))
            result.append(event);
    }
    return result;
}

int SmtpTestServer::connectionCount()
{
    int count = 0;
    for (const Event &event : events())
        count += event.event == QLatin1String("connect") ? 1 : 0;
    return count;
}

int SmtpTestServer::disconnectionCount()
{
    int count = 0;
    for (const Event &event : events())
        count += event.event == QLatin1String("disconnect") ? 1 : 0;
    return count;
}

bool SmtpTestServer::waitFor(const std::function<bool()> &predicate, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            readOutput();
            return predicate();
        },
        timeoutMs);
}

bool SmtpTestServer::waitForCommand(const QString &line, int timeoutMs)
{
    return waitFor([&] { return commands().contains(line); }, timeoutMs);
}

void SmtpTestServer::dropConnections()
{
    m_process->write("drop\n");
}

QString SmtpTestServer::caCertificatePath()
{
    return smtpTestCertificates().path("ca.crt");
}

QString SmtpTestServer::serverCertificatePath()
{
    return smtpTestCertificates().path("server.crt");
}

QString SmtpTestServer::serverKeyPath()
{
    return smtpTestCertificates().path("server.key");
}

QString SmtpTestServer::untrustedCertificatePath()
{
    return smtpTestCertificates().path("untrusted.crt");
}

QString SmtpTestServer::untrustedKeyPath()
{
    return smtpTestCertificates().path("untrusted.key");
}

void SmtpTestServer::trustTestCa()
{
    static const bool added = [] {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(caCertificatePath());
        if (ca.isEmpty())
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(ca);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    if (!added)
        throw std::runtime_error("the test CA could not be loaded");
}
