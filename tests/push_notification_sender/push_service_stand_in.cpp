#include "push_service_stand_in.h"

#include "default_ca_trust.h"
#include "openssl_tool.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <stdexcept>

namespace {

struct StandInCertificates
{
    QTemporaryDir directory;
    QString error;

    QString path(const char *name) const { return directory.filePath(QString::fromLatin1(name)); }
};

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
    : m_service([this](const QJsonObject &event) { onEvent(event); })
{
    const StandInCertificates &certificates = standInCertificates();
    if (!certificates.error.isEmpty()) {
        m_service.setStartError(certificates.error);
        return;
    }
    const bool trusted = certificate == Certificate::Trusted;
    m_service.start(QStringLiteral(KESTRO_PUSH_STAND_IN_SCRIPT),
                    QStringList{QStringLiteral("--cert"), certificates.path(trusted ? "server.crt" : "untrusted.crt"),
                                QStringLiteral("--key"), certificates.path(trusted ? "server.key" : "untrusted.key")},
                    QStringLiteral("the push stand-in"));
}

PushServiceStandIn::~PushServiceStandIn() = default;

QString PushServiceStandIn::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

bool PushServiceStandIn::setAnswer(const QString &pathPrefix, int status, const QByteArray &body)
{
    const QJsonObject answer{{QStringLiteral("path"), pathPrefix},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("body"), QString::fromUtf8(body)}};
    const int expected = m_configuredCount + 1;
    m_service.write(QJsonDocument(QJsonObject{{QStringLiteral("answer"), answer}}).toJson(QJsonDocument::Compact)
                    + '\n');
    return waitFor([&] { return m_configuredCount >= expected; });
}

void PushServiceStandIn::onEvent(const QJsonObject &object)
{
    const QString event = object.value(QStringLiteral("event")).toString();
    if (event == QLatin1String("configured")) {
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

QList<PushServiceStandIn::Request> PushServiceStandIn::requests()
{
    m_service.readOutput();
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
    return m_service.waitFor(predicate, timeoutMs);
}

bool PushServiceStandIn::waitForRequests(const QString &pathPrefix, int count, int timeoutMs)
{
    return waitFor([&] { return requestsTo(pathPrefix).size() >= count; }, timeoutMs);
}

void PushServiceStandIn::trustTestCa()
{
    static const bool added = addToDefaultCaCertificates(standInCertificates().path("ca.crt"));
    if (!added)
        throw std::runtime_error("the push stand-in's test CA could not be loaded");
}
