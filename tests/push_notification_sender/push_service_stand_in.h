#pragma once

#include "python_test_service.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>

// The push-token service, APNs and FCM in one local HTTPS server for tests:
// tests/push_notification_sender/push_service_stand_in.py (hypercorn, HTTP/2
// over TLS) started unprivileged on a free loopback port. It records every
// request and answers 200 with an empty body unless told otherwise.
//
// Its certificate (for 127.0.0.1) comes from a test CA made once per run with
// the openssl tool; trustTestCa() adds that CA to the default TLS
// configuration. An untrusted stand-in uses a self-signed certificate that no
// CA vouches for.
class PushServiceStandIn
{
public:
    enum class Certificate { Trusted, Untrusted };

    struct Request
    {
        QString method;
        QString path;
        QString query;
        QString httpVersion;
        QList<QPair<QString, QString>> headers; // as they came, names as sent
        QByteArray body;
        qint64 receivedUtcMillis = 0; // when the test process read the record

        // The value of the first header of that name (any case); empty when none.
        QString header(const QString &name) const;
        bool hasHeader(const QString &name) const;
    };

    explicit PushServiceStandIn(Certificate certificate = Certificate::Trusted);
    ~PushServiceStandIn();
    PushServiceStandIn(const PushServiceStandIn &) = delete;
    PushServiceStandIn &operator=(const PushServiceStandIn &) = delete;

    bool isListening() const { return m_service.isListening(); }
    QString startError() const { return m_service.startError(); }
    quint16 port() const { return m_service.port(); }
    // "https://127.0.0.1:<port>"
    QString baseUrl() const;

    // From now on, requests whose path starts with pathPrefix get this status
    // and body (the longest matching prefix wins). Returns once the stand-in
    // has taken it.
    bool setAnswer(const QString &pathPrefix, int status, const QByteArray &body);

    // What arrived so far (waitFor pumps the event loop).
    QList<Request> requests();
    QList<Request> requestsTo(const QString &pathPrefix);
    bool waitFor(const std::function<bool()> &predicate, int timeoutMs = 30000);
    // Waits until at least count requests went to paths with the prefix.
    bool waitForRequests(const QString &pathPrefix, int count, int timeoutMs = 30000);

    static void trustTestCa();

private:
    void onEvent(const QJsonObject &event);

    QList<Request> m_requests;
    int m_configuredCount = 0;
    PythonTestService m_service; // last: it may still report while it stops
};
