/*
 * Ties a request and a fresh response to one object parented by the server, and forwards the
 * response's responseReady as its own.
 */
#include "web_server_kit/http_server_core/http_request_context.h"

#include "web_server_kit/http_server_core/http_server.h"

HttpRequestContext::HttpRequestContext(HttpServer *server, HttpRequest *request)
    : QObject(server)
    , m_server(server)
    , m_request(request)
    , m_response(new HttpResponse(this))
{
    m_request->setParent(this);
    connect(m_response, &HttpResponse::responseReady, this, &HttpRequestContext::responseReady);
}
