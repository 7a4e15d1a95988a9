#include "push_service_stand_in.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

struct StandInCertificates
{
    QTemporaryDir directory;
    QString error;

    QString path(const char *name) const { return directory.filePath(QString::fromLatin1(name)); }
};

bool runOpenSslTool(const QStringList &arguments, QString *error)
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

// A CA, a server certificate for 127.0.0.1 signed by it, and a self-signed
// one for the same address; made once per test run.
const StandInCertificates &standInCertificates()
{
    static StandInCertificates certificates = [] {
        StandInCertificates result;
        const QString ca = result.path("ca.crt");
        const QString caKey = result.path("ca.key");
        const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                                QStringLiteral("-days"), QStringLiteral("2")};
        const QStringList serverNames{QStringLiteral("-addext"),
                                      QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")};
        const bool ok =
            runOpenSslTool(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                               + QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), ca,
                                             QStringLiteral("-subj"), QStringLiteral("/CN=Kestro Test Push CA"),
                                             QStringLiteral("-addext"),
                                             QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                             QStringLiteral("-addext"),
                                             QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                           &result.error)
            && runOpenSslTool(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey + serverNames
                                  + QStringList{QStringLiteral("-keyout"), result.path("server.key"),
                                                QStringLiteral("-out"), result.path("server.crt"),
                                                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                                QStringLiteral("-addext"), QStringLiteral("basicConstraints=CA:FALSE"),
                                                QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey},
                              &result.error)
            && runOpenSslTool(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey + serverNames
                                  + QStringList{QStringLiteral("-keyout"), result.path("untrusted.key"),
                                                QStringLiteral("-out"), result.path("untrusted.crt"),
                                                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                              &result.error);
        if (!ok && result.error.isEmpty())
            result.error = QStringLiteral("openssl failed");
        return result;
    }();
    return certificates;
}

} // namespace

QString PushServiceStandIn::Request::header(const QString &name) const
{
    for (const auto &[headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

bool PushServiceStandIn::Request::hasHeader(const QString &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

PushServiceStandIn::PushServiceStandIn(Certificate certificate)
    : m_process(std::make_unique<QProcess>())
{
    const StandInCertificates &certificates = standInCertificates();
    if (!certificates.error.isEmpty()) {
        m_startError = certificates.error;
        return;
    }
    const bool trusted = certificate == Certificate::Trusted;
    const QStringList arguments{QStringLiteral(KESTRO_PUSH_STAND_IN_SCRIPT), QStringLiteral("--cert"),
                                certificates.path(trusted ? "server.crt" : "untrusted.crt"), QStringLiteral("--key"),
                                certificates.path(trusted ? "server.key" : "untrusted.key")};
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    m_process->start(QStringLiteral(KESTRO_PUSH_STAND_IN_PYTHON), arguments);
    if (!m_process->waitForStarted(30000)) {
        m_startError = QStringLiteral("cannot start %1: %2")
                           .arg(QStringLiteral(KESTRO_PUSH_STAND_IN_PYTHON), m_process->errorString());
        return;
    }
    if (!waitFor([this] { return m_port != 0 || m_process->state() == QProcess::NotRunning; }, 60000) || m_port == 0)
        m_startError = QStringLiteral("the push stand-in did not report its port");
}

PushServiceStandIn::~PushServiceStandIn()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

QString PushServiceStandIn::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

bool PushServiceStandIn::setAnswer(const QString &pathPrefix, int status, const QByteArray &body)
{
    const QJsonObject answer{{QStringLiteral("path"), pathPrefix},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("body"), QString::fromUtf8(body)}};
    const int expected = m_configuredCount + 1;
    m_process->write(QJsonDocument(QJsonObject{{QStringLiteral("answer"), answer}}).toJson(QJsonDocument::Compact)
                     + '\n');
    return waitFor([&] { return m_configuredCount >= expected; });
}

void PushServiceStandIn::readOutput()
{
    m_pending += m_process->readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QString event = object.value(QStringLiteral("event")).toString();
        if (event == QLatin1String("listening")) {
            m_port = static_cast<quint16>(object.value(QStringLiteral("port")).toInt());
        } else if (event == QLatin1String("configured")) {
            ++m_configuredCount;
        } else if (event == QLatin1String("request")) {
            Request request;
            request.method = object.value(QStringLiteral("method")).toString();
            request.path = object.value(QStringLiteral("path")).toString();
            request.query = object.value(QStringLiteral("query")).toString();
            request.httpVersion = object.value(QStringLiteral("http_version")).toString();
            for (const QJsonValue &header : object.value(QStringLiteral("headers")).toArray()) {
                const QJsonArray pair = header.toArray();
                request.headers.append({pair.at(0).toString(), pair.at(1).toString()});
            }
            request.body = QByteArray::fromBase64(object.value(QStringLiteral("body")).toString().toLatin1());
            request.receivedUtcMillis = QDateTime::currentMSecsSinceEpoch();
            m_requests.append(request);
        }
    }
}

QList<PushServiceStandIn::Request> PushServiceStandIn::requests()
{
    readOutput();
    return m_requests;
}

QList<PushServiceStandIn::Request> PushServiceStandIn::requestsTo(const QString &pathPrefix)
{
    QList<Request> result;
    for (const Request &request : requests()) {
        if (request.path.startsWith(pathPrefix))
            result.append(request);
    }
    return result;
}

bool PushServiceStandIn::waitFor(const std::function<bool()> &predicate, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            readOutput();
            return predicate();
        },
        timeoutMs);
}

bool PushServiceStandIn::waitForRequests(const QString &pathPrefix, int count, int timeoutMs)
{
    return waitFor([&] { return requestsTo(pathPrefix).size() >= count; }, timeoutMs);
}

void PushServiceStandIn::trustTestCa()
{
    static const bool added = [] {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(standInCertificates().path("ca.crt"));
        if (ca.isEmpty())
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(ca);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    if (!added)
        throw std::runtime_error("the push stand-in's test CA could not be loaded");
}
