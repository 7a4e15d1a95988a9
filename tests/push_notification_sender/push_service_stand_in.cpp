/*
 * Drives a Python HTTPS server through PythonTestService and mirrors its state in the test
 * process. Each answer goes to the service as one compact JSON line on its input. The service
 * reports back JSON events, which onEvent either counts ("configured") or turns into Request
 * records ("request"). setAnswer blocks until the count of configured events catches up, and
 * requests() first pulls pending output so that queries see everything that has arrived. One
 * TestCertificateSet is shared by every instance and by trustTestCa.
 */
#include "push_service_stand_in.h"

#include "default_ca_trust.h"
#include "test_certificate_set.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <stdexcept>

namespace {

// Made once per test run.
const TestCertificateSet &standInCertificates()
{
    // A function-local static, so the openssl work happens on first use and the same files serve
    // every server in the run.
    static const TestCertificateSet certificates(
        {QStringLiteral("Kestro Test Push CA"), QStringLiteral("127.0.0.1"),
         QStringLiteral("DNS:localhost,IP:127.0.0.1")});
    return certificates;
}

} // namespace

QString PushServiceStandIn::Request::header(const QString &name) const
{
    // Scans in arrival order and returns the first match, so a repeated header yields its first
    // value. Names are compared without case because HTTP/2 sends them in lower case while tests
    // may ask in any case.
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

// The callback captures this. m_service is declared last so that it is destroyed before m_requests
// and m_configuredCount, which its callback may still write while it stops.
PushServiceStandIn::PushServiceStandIn(Certificate certificate)
    : m_service([this](const QJsonObject &event) { onEvent(event); })
{
    const TestCertificateSet &certificates = standInCertificates();
    // A certificate failure is recorded as the start error and nothing is started, so callers read
    // the reason through startError().
    if (!certificates.error().isEmpty()) {
        m_service.setStartError(certificates.error());
        return;
    }
    // Trusted uses server.crt and server.key, which the test CA vouches for; Untrusted uses the
    // self-signed untrusted pair.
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
    // The body travels as a JSON string decoded from UTF-8, so it has to be text.
    const QJsonObject answer{{QStringLiteral("path"), pathPrefix},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("body"), QString::fromUtf8(body)}};
    // Taken before writing. Each accepted answer raises m_configuredCount by one, so with two
    // answers already taken this call waits for the count to reach 3, for up to the default 30 s.
    const int expected = m_configuredCount + 1;
    m_service.write(QJsonDocument(QJsonObject{{QStringLiteral("answer"), answer}}).toJson(QJsonDocument::Compact)
                    + '\n');
    return waitFor([&] { return m_configuredCount >= expected; });
}

void PushServiceStandIn::onEvent(const QJsonObject &object)
{
    // Any event other than "configured" or "request" is ignored, and fields that are missing read
    // as empty strings.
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
            // Each header arrives as a [name, value] array; a shorter array gives empty strings,
            // because at() past the end yields an undefined value.
            request.headers.append({pair.at(0).toString(), pair.at(1).toString()});
        }
        // The body is base64 inside the event so that arbitrary bytes survive JSON; it is decoded
        // here.
        request.body = QByteArray::fromBase64(object.value(QStringLiteral("body")).toString().toLatin1());
        // Stamped when the output is read, not when the server received the request, so it lags by
        // however long that output waited.
        request.receivedUtcMillis = QDateTime::currentMSecsSinceEpoch();
        m_requests.append(request);
    }
}

QList<PushServiceStandIn::Request> PushServiceStandIn::requests()
{
    // Draining output first runs onEvent for each pending event, so the copy returned holds
    // everything reported so far.
    m_service.readOutput();
    return m_requests;
}

QList<PushServiceStandIn::Request> PushServiceStandIn::requestsTo(const QString &pathPrefix)
{
    QList<Request> result;
    for (const Request &request : requests()) {
        // Only the path is compared; the query plays no part.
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
    // Each check re-reads all requests, so count is compared against every matching request since
    // start, not only new ones.
    return waitFor([&] { return requestsTo(pathPrefix).size() >= count; }, timeoutMs);
}

void PushServiceStandIn::trustTestCa()
{
    // The static runs the load once per process. A failure is remembered, so every later call
    // throws as well.
    static const bool added = addToDefaultCaCertificates(standInCertificates().path("ca.crt"));
    if (!added)
        throw std::runtime_error("the push stand-in's test CA could not be loaded");
}
