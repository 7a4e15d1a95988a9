/*
 * Starts a local SMTP server script for tests and turns what it reports into Event records. The
 * constructor builds the script's arguments from the TLS mode and starts it through m_service,
 * whose callback passes each reported JSON object to onEvent. onEvent appends one decoded Event to
 * m_events. Every query first calls events(), which pulls pending output from the script, so each
 * result covers everything reported up to that call. The certificate paths all come from one
 * shared certificate set.
 */
#include "smtp_test_server.h"

#include "default_ca_trust.h"
#include "test_certificate_set.h"

#include <QtCore/QJsonObject>

#include <stdexcept>

namespace {

// Made once per test run.
const TestCertificateSet &smtpTestCertificates()
{
    // A function-local static, so every caller shares one set; callers check error() before they
    // use any of its paths.
    static const TestCertificateSet certificates(
        {QStringLiteral("Kestro Test Mail CA"), QStringLiteral("localhost"), QStringLiteral("DNS:localhost")});
    return certificates;
}

} // namespace

SmtpTestServer::SmtpTestServer(Tls tls, const QStringList &extraArguments)
    : m_service([this](const QJsonObject &event) { onEvent(event); })
{
    QStringList arguments;
    if (tls != Tls::None) {
        // If the certificates could not be made, the reason is recorded as the start error and the
        // script is never started.
        if (!smtpTestCertificates().error().isEmpty()) {
            m_service.setStartError(smtpTestCertificates().error());
            return;
        }
        arguments << QStringLiteral("--cert") << serverCertificatePath() << QStringLiteral("--key")
                  << serverKeyPath();
        if (tls == Tls::Smtps)
            arguments << QStringLiteral("--smtps");
    } else {
        // Without a certificate the script is told not to offer STARTTLS, so a client cannot
        // upgrade the connection.
        arguments << QStringLiteral("--no-starttls");
    }
    // Extra arguments come after the TLS ones, so a test's own --cert and --key follow the trusted
    // pair.
    arguments += extraArguments;
    m_service.start(QStringLiteral(KESTRO_SMTP_TEST_SERVER_SCRIPT), arguments,
                    QStringLiteral("the SMTP test server"));
}

// Members are destroyed in reverse order of declaration, so m_service goes before m_events and
// anything it reports while stopping still reaches a live list.
SmtpTestServer::~SmtpTestServer() = default;

// A missing key gives an empty string, 0 or false. The raw and content bytes arrive as base64
// text, which is decoded back to bytes.
void SmtpTestServer::onEvent(const QJsonObject &object)
{
    Event event;
    event.event = object.value(QStringLiteral("event")).toString();
    event.connection = object.value(QStringLiteral("connection")).toInt();
    event.tls = object.value(QStringLiteral("tls")).toBool();
    event.line = object.value(QStringLiteral("line")).toString();
    event.raw = QByteArray::fromBase64(object.value(QStringLiteral("raw")).toString().toLatin1());
    event.content = QByteArray::fromBase64(object.value(QStringLiteral("content")).toString().toLatin1());
    m_events.append(event);
}

// Reads pending output first, so the copy it returns includes every event reported so far.
QList<SmtpTestServer::Event> SmtpTestServer::events()
{
    m_service.readOutput();
    return m_events;
}

// A connection of 0 matches every connection; other numbers keep only that connection's commands,
// in the order reported.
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
    return m_service.waitFor(predicate, timeoutMs);
}

bool SmtpTestServer::waitForCommand(const QString &line, int timeoutMs)
{
    // The predicate calls commands() on each check, so it rereads the output until the exact line
    // appears.
    return waitFor([&] { return commands().contains(line); }, timeoutMs);
}

void SmtpTestServer::dropConnections()
{
    // Sends the drop request to the script's standard input; the connections close when the script
    // handles it.
    m_service.write("drop\n");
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
    // The static runs the call once per process; later calls reuse its result and throw again if
    // it failed.
    static const bool added = addToDefaultCaCertificates(caCertificatePath());
    if (!added)
        throw std::runtime_error("the test CA could not be loaded");
}
