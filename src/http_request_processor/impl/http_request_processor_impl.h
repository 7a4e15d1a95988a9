#pragma once

#include "http_request_processor/http_request_processor.h"

#include "http_request_processor/impl/user_auth_result.h"

#include <QtCore/QHash>
#include <QtCore/QString>

class HttpRequestContext;
class HttpServer;
class KestroServer;
class NetworkMessageProcessor;

namespace http_request_processor_impl {

class SocketTypeDetector;
class UserAuthenticator;
class WebSocketServer;

// The web front. Each connection goes through the socket type detector: the
// event stream ("GET /api/v1/events ") to the WebSocket side, everything else
// to the HTTP server, whose request heads come to onHttpRequestHead (the
// caller is authenticated there and the body limited to what its route
// accepts, before any body is read) and whose complete requests come back to
// onHttpRequest. Every
// reply carries the CORS and no-cache headers; OPTIONS is answered at once,
// "/api/v" paths go to the JSON web API, the rest are static web files from
// the web root directory, or from the built-in pages when there is none.
// Created once, with the server as parent. Main thread only.
class HttpRequestProcessorImpl : public HttpRequestProcessor
{
    Q_OBJECT

public:
    // The text of a web API body that breaks its framing (a multipart form
    // without its first boundary line or any part, a bad part head).
    static const QString kMalformedBodyText;

    HttpRequestProcessorImpl(KestroServer *server, NetworkMessageProcessor *networkMessageProcessor,
                             const QString &webRootDir, QObject *parent);
    // Waits for the replies being written on the pool; the route handlers
    // still at work go with the front.
    ~HttpRequestProcessorImpl() override;

    void handleIncomingConnection(QTcpSocket *socket) override;

    HttpServer *httpServer() const { return m_httpServer; }
    SocketTypeDetector *socketTypeDetector() const { return m_socketTypeDetector; }
    WebSocketServer *webSocketServer() const { return m_webSocketServer; }

    // Looks at a request's head before its body is read: answers at once a
    // web API request whose caller fails authentication or whose announced
    // body is larger than its route accepts (413); otherwise limits the body.
    void onHttpRequestHead(HttpRequestContext *context);
    // Gives the web API's refusal of a body that cannot be read (400 or 413,
    // already set) its JSON text; other paths keep the kit's empty answer.
    void onHttpRequestBodyRefused(HttpRequestContext *context);
    // Answers one parsed request, exactly once.
    void onHttpRequest(HttpRequestContext *context);
    void dispatchJsonRequest(HttpRequestContext *context);
    // True when the path is a static one; it has then been answered (with
    // the file, or 404 or 500). A path that tries to leave the web root is
    // answered 404.
    bool serveStaticResource(HttpRequestContext *context, const QString &webRootDir);

private:
    // The caller of the request, from its head when it was authenticated there.
    UserAuthResult takeUserAuthResult(HttpRequestContext *context);
    // Answers 413 to a JSON body with more values or structure than any
    // route needs, before it is parsed; true when it did.
    bool refuseJsonBodyOutOfShape(HttpRequestContext *context);
    void serveFromWebRoot(HttpRequestContext *context, const QString &path, const QString &webRootDir);
    void serveBuiltIn(HttpRequestContext *context, const QString &path);

    NetworkMessageProcessor *m_networkMessageProcessor;
    QString m_webRootDir;
    HttpServer *m_httpServer;
    UserAuthenticator *m_userAuthenticator;
    WebSocketServer *m_webSocketServer;
    SocketTypeDetector *m_socketTypeDetector;
    // Callers authenticated from a head, until its request is dispatched or goes.
    QHash<const HttpRequestContext *, UserAuthResult> m_headUserAuthResults;
};

} // namespace http_request_processor_impl
