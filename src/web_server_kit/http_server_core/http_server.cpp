/*
 * Turns each accepted socket into a ServerSocketHandler and relays its request signals as the
 * server's own. Sessions and request contexts come from factory methods. The server also counts
 * connections in lingering close, in total and per client source. beginLingeringClose and
 * endLingeringClose must be paired for the same client address, so that the counts return to zero.
 */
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

QHostAddress HttpServer::lingeringSourceOf(const QHostAddress &client)
{
    bool isIpv4 = false;
    const quint32 ipv4 = client.toIPv4Address(&isIpv4);
    // IPv4 addresses, including IPv4-mapped IPv6 ones, are keyed as plain IPv4, so both forms
    // count as one client.
    if (isIpv4)
        return QHostAddress(ipv4);
    if (client.protocol() != QAbstractSocket::IPv6Protocol)
        return client;
    // One host may hold a whole /64: its addresses count as one.
    Q_IPV6ADDR ipv6 = client.toIPv6Address();
    // Example: 2001:db8::1 and 2001:db8::2 both map to 2001:db8::.
    for (int i = 8; i < 16; ++i)
        ipv6[i] = 0;
    return QHostAddress(ipv6);
}

int HttpServer::lingeringCloseCount(const QHostAddress &client) const
{
    return m_lingeringClosesByClient.value(lingeringSourceOf(client));
}

bool HttpServer::beginLingeringClose(const QHostAddress &client)
{
    // The total is checked first, so a refusal here adds no map entry.
    if (m_lingeringCloseCount >= m_limits.maxLingeringCloses)
        return false;
    int &ofClient = m_lingeringClosesByClient[lingeringSourceOf(client)];
    if (ofClient >= m_limits.maxLingeringClosesPerClient) {
        // operator[] inserted a zero entry; with a per-client limit of zero or below, it is
        // removed so the map holds only active clients.
        if (ofClient == 0)
            m_lingeringClosesByClient.remove(lingeringSourceOf(client));
        return false;
    }
    ++ofClient;
    ++m_lingeringCloseCount;
    return true;
}

void HttpServer::endLingeringClose(const QHostAddress &client)
{
    const auto it = m_lingeringClosesByClient.find(lingeringSourceOf(client));
    if (it == m_lingeringClosesByClient.end())
        return;
    --m_lingeringCloseCount;
    // Dropping entries at zero keeps the map from growing with every client that ever lingered.
    if (--it.value() <= 0)
        m_lingeringClosesByClient.erase(it);
}
