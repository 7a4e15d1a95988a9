#pragma once

#include "web_server_kit/http_server_core/http_limits.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtNetwork/QHostAddress>

class HttpRequest;
class HttpRequestContext;
class HttpSession;
class HttpSessionPool;
class QTcpSocket;

// Serves HTTP/1.1 on sockets someone else accepted. Each socket handed to
// handleIncomingConnection is served request after request until it closes;
// every complete request reaches the application through httpRequest, in the
// order of arrival on its connection, and responses go out in that order.
// Main thread only.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    explicit HttpServer(QObject *parent);

    virtual HttpSession *createHttpSession();
    // The context handed to the application; its parent is this server.
    virtual HttpRequestContext *createHttpRequestContext(HttpRequest *request);

    HttpSessionPool *sessionPool() const { return m_sessionPool; }

    // Applies to connections handed over afterwards.
    void setLimits(const HttpLimits &limits) { m_limits = limits; }
    const HttpLimits &limits() const { return m_limits; }

    // A connection asks before it lingers after a refusal: true, and counted,
    // while the client's address (an IPv6 /64 counts as one) and the server
    // are under the limits' bounds; every true is matched by one
    // endLingeringClose for the same address.
    bool beginLingeringClose(const QHostAddress &client);
    void endLingeringClose(const QHostAddress &client);
    int lingeringCloseCount() const { return m_lingeringCloseCount; }
    int lingeringCloseCount(const QHostAddress &client) const;

signals:
    // A request's head is in and none of its body has been read. The
    // receiver may, before it returns, limit the body
    // (HttpRequestContext::setMaxBodySize) or answer at once (release the
    // response): the body is then not handed on, httpRequest is not emitted
    // for it, and unless the body is small (then read and dropped) the
    // connection closes after the answer. Without a receiver, or when it does
    // neither, the body is read and httpRequest follows with the same context.
    void httpRequestHead(HttpRequestContext *context);
    // The receiver fills the context's response and releases it once
    // (HttpResponse::send or setMessageBody with a device), now or later; it
    // never deletes the context.
    void httpRequest(HttpRequestContext *context);
    // A request whose head came through httpRequestHead has a body that cannot
    // be read to its end: malformed (400) or larger than it may be (413).
    // The response carries that status and "Connection: close"; the receiver
    // may give it a body and release it before it returns, else it goes out
    // without body. httpRequest does not follow; the connection closes after
    // the answer.
    void httpRequestBodyRefused(HttpRequestContext *context);

public slots:
    // Takes the socket over; it may already hold unread bytes.
    void handleIncomingConnection(QTcpSocket *socket);

private:
    // The key a client's lingering connections are counted under.
    static QHostAddress lingeringSourceOf(const QHostAddress &client);

    HttpSessionPool *m_sessionPool;
    HttpLimits m_limits;
    // Connections lingering now, by client address (none of 0) and in all.
    QHash<QHostAddress, int> m_lingeringClosesByClient;
    int m_lingeringCloseCount = 0;
};
