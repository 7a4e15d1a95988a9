/*
 * Routes every connection and request of the web server. Incoming sockets go first to a detector,
 * which hands plain HTTP to the kit's server and WebSocket connections to the WebSocket server.
 * For an API request, the head handler authenticates the user and fixes the body limit from the
 * route before the body is read. Its authentication result is kept per request context and taken
 * again when the full request arrives. The request handler then answers OPTIONS, dispatches API
 * paths to a JSON handler from the route table, or serves a static file from the web root or the
 * built-in resources, and otherwise replies 404.
 */
#include "http_request_processor/impl/http_request_processor_impl.h"

#include "http_request_processor/impl/json_body_shape.h"
#include "http_request_processor/impl/json_reply_task.h"
#include "http_request_processor/impl/json_request_handler.h"
#include "http_request_processor/impl/json_request_route.h"
#include "http_request_processor/impl/json_response.h"
#include "http_request_processor/impl/socket_type_detector.h"
#include "http_request_processor/impl/static_resource_content_type.h"
#include "http_request_processor/impl/static_resource_path.h"
#include "http_request_processor/impl/user_authenticator.h"
#include "http_request_processor/impl/web_api_body_limits.h"
#include "http_request_processor/impl/websockets/web_socket_server.h"
#include "network_message_processor/request_handler.h"
#include "qtaux/qtaux_core/files/file_util.h"
#include "storage/storage_interface/storage_exception.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore5Compat/QRegExp>
#include <QtNetwork/QTcpSocket>

#include <optional>

// Q_INIT_RESOURCE must be used outside any namespace. The resources of a static
// library are registered when the program loads; registering them again before
// the first read is harmless and keeps a binary that links the library safe.
static void httpRequestProcessorInitWebFiles()
{
    Q_INIT_RESOURCE(http_request_processor_web_files);
}

namespace http_request_processor_impl {

namespace {

// Handed to the socket detector, whose WebSocket connections go to the WebSocket server.
const QString kHttpRequestProcessorEventsPath = QStringLiteral("/api/v1/events");
// Root of the built-in files in the Qt resource system; the request path is appended to it.
const QString kHttpRequestProcessorBuiltInRoot = QStringLiteral(":/http_request_processor_impl");

// The message is inserted as given; its callers HTML-escape the request path before passing it.
QByteArray httpRequestProcessorErrorPage(const QString &message)
{
    return (QStringLiteral("<html>\r\n<body>\r\n") + message + QStringLiteral("\r\n</body>\r\n</html>\r\n")).toUtf8();
}

void httpRequestProcessorSetCommonHeaders(HttpResponse *response)
{
    // Cross-origin headers go on every reply, error replies included.
    response->headers().setHeader(QStringLiteral("Access-Control-Allow-Headers"),
                                  QStringLiteral("Authorization, Origin, X-Requested-With, Content-Type, Accept, X-Filter"));
    response->headers().setHeader(QStringLiteral("Access-Control-Allow-Methods"),
                                  QStringLiteral("HEAD, GET, OPTIONS, POST, PUT, DELETE"));
    // No reply of the processor may be cached by the browser or a proxy.
    response->headers().setHeader(QStringLiteral("Cache-Control"),
                                  QStringLiteral("private, max-age=0, s-maxage=0, no-cache, no-store"));
    // Any Set-Cookie already on the response is removed.
    response->headers().removeHeader(QStringLiteral("Set-Cookie"));
}

// The body size the head announces; the kit reads a Content-Length body
// whatever the method.
qint64 httpRequestProcessorAnnouncedBodySize(const HttpRequest &request)
{
    return request.headers().contentLength();
}

void httpRequestProcessorSend(HttpRequestContext *context, int statusCode, const QByteArray &body)
{
    context->response()->setStatusCode(HttpResponseStatusCode(statusCode));
    context->response()->send(body);
}

// A static-file reply: typed, and the browser may not guess another type.
void httpRequestProcessorSendStatic(HttpRequestContext *context, int statusCode, const QString &contentType,
                                    const QByteArray &body)
{
    context->response()->setContentType(contentType);
    context->response()->headers().setHeader(QStringLiteral("X-Content-Type-Options"), QStringLiteral("nosniff"));
    httpRequestProcessorSend(context, statusCode, body);
}

JsonResponse httpRequestProcessorTooLarge(qint64 maxBodySize)
{
    // A limit of 1024 gives 413 with "The request body is larger than the 1024 bytes this request
    // accepts".
    return JsonResponse(
        HttpResponseStatusCode(413),
        QStringLiteral("The request body is larger than the %1 bytes this request accepts").arg(maxBodySize));
}

const QString kHttpRequestProcessorHtmlType = QStringLiteral("text/html; charset=utf-8");
const QString kHttpRequestProcessorTextType = QStringLiteral("text/plain; charset=utf-8");

} // namespace

const QString HttpRequestProcessorImpl::kMalformedBodyText = QStringLiteral("The request body is malformed");

// The HTTP server, authenticator, WebSocket server and detector are Qt children of the processor.
HttpRequestProcessorImpl::HttpRequestProcessorImpl(KestroServer *server,
                                                   NetworkMessageProcessor *networkMessageProcessor,
                                                   const QString &webRootDir, QObject *parent)
    : HttpRequestProcessor(parent)
    , m_networkMessageProcessor(networkMessageProcessor)
    , m_webRootDir(webRootDir)
    , m_httpServer(new HttpServer(this))
    , m_userAuthenticator(new UserAuthenticator(server, this))
    , m_webSocketServer(new WebSocketServer(server, this))
    , m_socketTypeDetector(new SocketTypeDetector(kHttpRequestProcessorEventsPath, this))
{
    // Direct connections run the slots inside the kit's emit, so a body limit set in
    // onHttpRequestHead is already in place when the emit returns.
    connect(m_httpServer, &HttpServer::httpRequestHead, this, &HttpRequestProcessorImpl::onHttpRequestHead,
            Qt::DirectConnection);
    connect(m_httpServer, &HttpServer::httpRequest, this, &HttpRequestProcessorImpl::onHttpRequest,
            Qt::DirectConnection);
    connect(m_httpServer, &HttpServer::httpRequestBodyRefused, this,
            &HttpRequestProcessorImpl::onHttpRequestBodyRefused, Qt::DirectConnection);
    connect(m_socketTypeDetector, &SocketTypeDetector::newTcpSocketConnection, m_httpServer,
            &HttpServer::handleIncomingConnection, Qt::DirectConnection);
    // The WebSocket library reads the handshake, still unread, from the socket.
    connect(m_socketTypeDetector, &SocketTypeDetector::newWebSocketConnection, m_webSocketServer,
            &WebSocketServer::handleConnection, Qt::DirectConnection);
    m_webSocketServer->setLingerBound(m_httpServer);
}

HttpRequestProcessorImpl::~HttpRequestProcessorImpl()
{
    // A reply still on the pool posts to its handler, a child that goes
    // next: nothing may come after both are gone.
    JsonReplyTask::stopAll();
}

void HttpRequestProcessorImpl::handleIncomingConnection(QTcpSocket *socket)
{
    // Every new connection passes through the detector first; neither server receives a socket
    // before it.
    m_socketTypeDetector->detect(socket);
}

// Decides before the body arrives. OPTIONS and non-API requests may send no body, and the login
// route may send up to kLogin bytes. Every other API request is authenticated here and gets its
// route's limit, or no body at all for an unknown route.
void HttpRequestProcessorImpl::onHttpRequestHead(HttpRequestContext *context)
{
    const HttpRequest *request = context->request();
    // The headers of every reply, also when the kit refuses the body itself.
    httpRequestProcessorSetCommonHeaders(context->response());
    // Any path that starts with "/api/v" counts as an API path, "/api/v2/x" as much as
    // "/api/v1/x".
    if (request->method() == HttpRequestMethod::Options || !request->path().startsWith(QStringLiteral("/api/v"))) {
        context->setMaxBodySize(web_api_body_limits::kNoBody);
        return;
    }
    context->response()->setContentType(QStringLiteral("application/json"));

    // Login is the one API route reached without authentication, and it has its own limit.
    qint64 maxBodySize = web_api_body_limits::kLogin;
    if (!loginJsonRequestRoute().matches(*request)) {
        std::optional<UserAuthResult> authResult;
        try {
            // authenticate may throw from the storage; the optional lets the result be assigned
            // inside the try.
            authResult = m_userAuthenticator->authenticate(context);
        } catch (const StorageException &exception) {
            qCritical().noquote() << "Cannot authenticate a web request:" << exception.toString();
            JsonResponse::internalServerError(RequestHandler::storageFailureText()).writeTo(context->response());
            return;
        }
        // authResult holds a value here, because the only way out of the try without one returns.
        if (!authResult->isSuccess()) {
            authResult->writeTo(context->response());
            return;
        }
        // Kept so that onHttpRequest need not authenticate again. The destroyed connection drops
        // the entry when the context goes first.
        m_headUserAuthResults.insert(context, *authResult);
        connect(context, &QObject::destroyed, this,
                [this, context] { m_headUserAuthResults.remove(context); });
        const JsonRequestRouteEntry *entry = findAuthenticatedJsonRequestRoute(*request);
        // An unknown path accepts no body; dispatch later answers it with 400.
        maxBodySize = entry ? entry->maxBodySize : web_api_body_limits::kNoBody;
    }
    // Refused on the length the head announces, before the body is read. Announcing 2 MiB to a 1
    // MiB route gives 413 at once.
    if (httpRequestProcessorAnnouncedBodySize(*request) > maxBodySize) {
        httpRequestProcessorTooLarge(maxBodySize).writeTo(context->response());
        return;
    }
    context->setMaxBodySize(maxBodySize);
}

// Rewrites the kit's refusal of a body as a JSON error for API paths; other paths keep the kit's
// own reply.
void HttpRequestProcessorImpl::onHttpRequestBodyRefused(HttpRequestContext *context)
{
    if (!context->request()->path().startsWith(QStringLiteral("/api/v"))) {
        return;
    }
    HttpResponse *response = context->response();
    const int status = response->statusCode().value();
    if (status == 413) {
        // A negative per-request limit falls back to the server-wide one, so the text names the
        // limit that applied.
        const qint64 maxBodySize =
            context->maxBodySize() >= 0 ? context->maxBodySize() : m_httpServer->limits().maxBodySize;
        httpRequestProcessorTooLarge(maxBodySize).writeTo(response);
        return;
    }
    // Any other refusal keeps the kit's status and gets a fixed text.
    JsonResponse(HttpResponseStatusCode(status), kMalformedBodyText).writeTo(response);
}

void HttpRequestProcessorImpl::onHttpRequest(HttpRequestContext *context)
{
    HttpResponse *response = context->response();
    // Set again on the full request, so the reply carries them whatever happened after the head.
    httpRequestProcessorSetCommonHeaders(response);

    const HttpRequest *request = context->request();
    if (request->method() == HttpRequestMethod::Options) {
        // A preflight gets an empty body with the common cross-origin headers.
        response->send(QByteArray());
        return;
    }
    if (request->path().startsWith(QStringLiteral("/api/v"))) {
        dispatchJsonRequest(context);
        return;
    }
    // Only paths that look like static files are served; anything else gets the plain-text 404
    // below.
    if (serveStaticResource(context, m_webRootDir)) {
        return;
    }
    response->setContentType(kHttpRequestProcessorTextType);
    httpRequestProcessorSend(context, 404, (QStringLiteral("Resource not found: ") + request->path()).toUtf8());
}

void HttpRequestProcessorImpl::dispatchJsonRequest(HttpRequestContext *context)
{
    context->response()->setContentType(QStringLiteral("application/json"));
    const HttpRequest *request = context->request();

    // Login is created without a user: user id -1 and an empty session.
    if (loginJsonRequestRoute().matches(*request)) {
        // The login body is always parsed as JSON, so its shape is checked first.
        if (refuseJsonBodyOutOfShape(context)) {
            return;
        }
        JsonRequestHandler *handler = createLoginJsonRequestHandler();
        // Parented to the processor, so a handler still running is deleted with it.
        handler->setParent(this);
        handler->init(-1, QByteArray(), context, m_networkMessageProcessor);
        handler->process();
        return;
    }

    try {
        // Uses the result the head stored when there is one, else authenticates now. Both paths
        // may throw StorageException, which is caught below.
        const UserAuthResult authResult = takeUserAuthResult(context);
        if (!authResult.isSuccess()) {
            authResult.writeTo(context->response());
            return;
        }
        if (const JsonRequestRouteEntry *entry = findAuthenticatedJsonRequestRoute(*request)) {
            // Only routes that parse a JSON body get the shape check; other routes are bounded by
            // their body limit alone.
            if (entry->parsesJsonBody && refuseJsonBodyOutOfShape(context)) {
                return;
            }
            JsonRequestHandler *handler = entry->createHandler();
            handler->setParent(this);
            handler->init(authResult.user().userId(), authResult.userSessionId(), context, m_networkMessageProcessor);
            handler->process();
            return;
        }
    } catch (const StorageException &exception) {
        qCritical().noquote() << "Cannot authenticate a web request:" << exception.toString();
        JsonResponse::internalServerError(RequestHandler::storageFailureText()).writeTo(context->response());
        return;
    }
    // No route matched this authenticated request, so it is answered with 400.
    JsonResponse(HttpResponseStatusCode(400), QStringLiteral("Wrong request path")).writeTo(context->response());
}

bool HttpRequestProcessorImpl::refuseJsonBodyOutOfShape(HttpRequestContext *context)
{
    // The body is checked against the same bounds as any web API JSON body before a handler parses
    // it.
    if (JsonBodyShape::fitsWebApiBounds(context->request()->body())) {
        return false;
    }
    JsonResponse(HttpResponseStatusCode(413), JsonBodyShape::webApiRefusalText()).writeTo(context->response());
    return true;
}

UserAuthResult HttpRequestProcessorImpl::takeUserAuthResult(HttpRequestContext *context)
{
    // A stored result is erased once taken, so it is used at most once; a context without one is
    // authenticated again.
    const auto found = m_headUserAuthResults.constFind(context);
    if (found == m_headUserAuthResults.constEnd()) {
        return m_userAuthenticator->authenticate(context);
    }
    const UserAuthResult authResult = found.value();
    m_headUserAuthResults.erase(found);
    return authResult;
}

bool HttpRequestProcessorImpl::serveStaticResource(HttpRequestContext *context, const QString &webRootDir)
{
    // Matches "/" and paths without blanks that end in html, js, css or ico.
    static const QRegExp staticPathPattern(QStringLiteral("^/$|^\\S+.html$|^\\S+.js$|^\\S+.css$|^\\S+.ico$"),
                                           Qt::CaseSensitive, QRegExp::RegExp);
    QString path = context->request()->path();
    if (!QRegExp(staticPathPattern).exactMatch(path)) {
        return false;
    }
    if (path == QStringLiteral("/")) {
        // The root serves index.html.
        path = QStringLiteral("/index.html");
    }
    // A configured web root takes precedence; without one, the built-in resources are served.
    if (!webRootDir.isEmpty()) {
        serveFromWebRoot(context, path, webRootDir);
    } else {
        serveBuiltIn(context, path);
    }
    return true;
}

void HttpRequestProcessorImpl::serveFromWebRoot(HttpRequestContext *context, const QString &path,
                                                const QString &webRootDir)
{
    const QString fileName = webRootDir + QLatin1Char('/') + path;
    const QFileInfo fileInfo(fileName);
    // The pages name the file as the client asked for it: where the server
    // keeps its files is nobody's business but the log's.
    const QString requestPath = context->request()->path().toHtmlEscaped();
    // Three checks come before any read: the form of the path, that it names a regular file, and
    // that the file lies inside the web root. A failure of any of them gives the same 404, so the
    // reply does not say which check failed.
    if (!isSafeStaticResourcePath(path) || !fileInfo.isFile() || !isFileInsideWebRoot(fileName, webRootDir)) {
        httpRequestProcessorSendStatic(
            context, 404, kHttpRequestProcessorHtmlType,
            httpRequestProcessorErrorPage(QStringLiteral("Resource not found: ") + requestPath));
        return;
    }
    QByteArray data;
    if (!FileUtil::readAll(fileName, &data)) {
        // The log gets the absolute path, while the reply names only the escaped request path.
        qWarning() << "Cannot read the web file" << fileInfo.absoluteFilePath();
        httpRequestProcessorSendStatic(context, 500, kHttpRequestProcessorHtmlType,
                                       httpRequestProcessorErrorPage(QStringLiteral("Cannot read file: ") + requestPath));
        return;
    }
    // The type comes from the path's extension.
    httpRequestProcessorSendStatic(context, 200, staticResourceContentType(path), data);
}

void HttpRequestProcessorImpl::serveBuiltIn(HttpRequestContext *context, const QString &path)
{
    httpRequestProcessorInitWebFiles();
    QByteArray data;
    if (isSafeStaticResourcePath(path)) {
        QFile file(kHttpRequestProcessorBuiltInRoot + path);
        if (file.open(QIODevice::ReadOnly)) {
            data = file.readAll();
        }
    }
    // An unsafe path, a missing resource and an empty resource all end in this 404.
    if (data.isEmpty()) {
        httpRequestProcessorSendStatic(context, 404, kHttpRequestProcessorTextType,
                                       (QStringLiteral("Resource not found: ") + path).toUtf8());
        return;
    }
    httpRequestProcessorSendStatic(context, 200, staticResourceContentType(path), data);
}

} // namespace http_request_processor_impl
