#pragma once

#include "python_test_service.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// A local SMTP server for tests: tests/email_kit/smtp_test_server.py (aiosmtpd)
// started unprivileged on a free loopback port. It records every command line
// and the DATA bytes of every connection; see the script for its options
// (--mechanisms, --refuse-rcpt, --user/--password, --drop-on-data, ...).
//
// TLS uses a test CA made once per test run with the openssl tool; the server
// certificate names "localhost" and 127.0.0.1. Call trustTestCa() before the
// client under test makes its first TLS socket.
//
// To reuse it, add smtp_test_server.cpp to a test target and define
// KESTRO_SMTP_TEST_SERVER_SCRIPT as tests/email_kit/CMakeLists.txt does.
class SmtpTestServer
{
public:
    enum class Tls {
        None,     // no STARTTLS offered, no TLS
        StartTls, // STARTTLS offered
        Smtps,    // TLS from the first byte
    };

    struct Event
    {
        QString event; // "connect", "command", "data", "disconnect"
        int connection = 0;
        bool tls = false;
        QString line;       // command: the line without CR LF
        QByteArray raw;     // data: the bytes as sent, dot-stuffed, end mark included
        QByteArray content; // data: the content the server took from them
    };

    explicit SmtpTestServer(Tls tls = Tls::StartTls, const QStringList &extraArguments = QStringList());
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // True once the server has reported its port; with the reason otherwise.
    bool isListening() const { return m_service.isListening(); }
    QString startError() const { return m_service.startError(); }
    quint16 port() const { return m_service.port(); }

    // Reads what the server reported so far (call waitFor to pump the event loop).
    QList<Event> events();
    // The command lines of one connection (0: of all), in order.
    QStringList commands(int connection = 0);
    QList<Event> dataEvents();
    int connectionCount();
    int disconnectionCount();

    // Pumps the event loop until the predicate holds or the time is up.
    bool waitFor(const std::function<bool()> &predicate, int timeoutMs = 30000);
    bool waitForCommand(const QString &line, int timeoutMs = 30000);

    // Closes every open connection at once, without a reply.
    void dropConnections();

    // The PEM file of the test CA and the server certificate and key.
    static QString caCertificatePath();
    static QString serverCertificatePath();
    static QString serverKeyPath();
    // A self-signed certificate for "localhost" that no CA vouches for; pass
    // it with --cert and --key to replace the trusted one.
    static QString untrustedCertificatePath();
    static QString untrustedKeyPath();
    // Adds the test CA to the process's default TLS configuration (once).
    static void trustTestCa();

private:
    void onEvent(const QJsonObject &event);

    QList<Event> m_events;
    PythonTestService m_service; // last: it may still report while it stops
};
