#include "web_server_kit/http_server_core/http_server.h"

#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_session.h"
#include "web_server_kit/http_server_core/http_session_pool.h"
#include "web_server_kit/http_server_core/impl/server_socket_handler.h"

HttpServer::HttpServer(QObject *parent)
    : QObject(parent)
    , m_sessionPool(new HttpSessionPool(this))
{
}

HttpSession *HttpServer::createHttpSession()
{
    return new HttpSession();
}

HttpRequestContext *HttpServer::createHttpRequestContext(HttpRequest *request)
{
    return new HttpRequestContext(this, request);
}

void HttpServer::handleIncomingConnection(QTcpSocket *socket)
{
    auto *handler = new http_server_core_impl::ServerSocketHandler(this, socket);
    connect(handler, &http_server_core_impl::ServerSocketHandler::httpRequestHead, this, &HttpServer::httpRequestHead);
    connect(handler, &http_server_core_impl::ServerSocketHandler::httpRequest, this, &HttpServer::httpRequest);
    connect(handler, &http_server_core_impl::ServerSocketHandler::httpRequestBodyRefused, this,
            &HttpServer::httpRequestBodyRefused);
}
