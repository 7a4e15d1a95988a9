#pragma once

#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_response.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

// One request and its response, as handed to the application. The kit owns
// and releases the context: a receiver that answers later keeps it in a
// QPointer, because the connection may end first. Main thread only.
class HttpRequestContext : public QObject
{
    Q_OBJECT

public:
    // Takes the request over (it becomes a child of the context) and creates
    // a fresh response.
    HttpRequestContext(HttpServer *server, HttpRequest *request);

    HttpServer *server() const { return m_server; }
    HttpRequest *request() const { return m_request; }
    HttpResponse *response() const { return m_response; }

    // While HttpServer::httpRequestHead is delivered: the largest body this
    // request may carry. A larger announced body is answered 413 without being
    // read; a body that turns out larger closes the connection. Unset (-1),
    // the server's HttpLimits::maxBodySize holds, which is also the ceiling.
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    qint64 maxBodySize() const { return m_maxBodySize; }

signals:
    void responseReady();

private:
    QPointer<HttpServer> m_server;
    HttpRequest *m_request;
    HttpResponse *m_response;
    qint64 m_maxBodySize = -1;
};
