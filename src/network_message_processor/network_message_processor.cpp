/*
 * A facade that forwards each call to NetworkMessageProcessorImpl. The exceptions are
 * oversizedRecordText, which calls a free function, and handleStatelessRequest, which is answered
 * here.
 */
#include "network_message_processor/network_message_processor.h"

#include "network_message_processor/impl/network_message_processor_impl.h"
#include "network_message_processor/impl/oversized_record.h"

NetworkMessageProcessor::NetworkMessageProcessor(KestroServer *server, QObject *parent)
    : QObject(parent)
    // Without a parent to share, the implementation goes with the facade.
    , m_impl(new network_message_processor_impl::NetworkMessageProcessorImpl(server, parent ? parent : this))
{
    // Registering RequestResult by name lets Qt queue its values and carry them as slot results
    // across threads.
    qRegisterMetaType<RequestResult>("RequestResult");
}

// The implementation is a child of the same parent, which deletes it.
NetworkMessageProcessor::~NetworkMessageProcessor() = default;

Permission NetworkMessageProcessor::checkPermission(const client_server_protocol::NetworkMessage &networkMessage,
                                                    qint64 userId)
{
    return m_impl->checkPermission(networkMessage, userId);
}

RequestHandler *NetworkMessageProcessor::createPreLoginRequestHandler(const client_server_protocol::Request &request)
{
    return m_impl->createPreLoginRequestHandler(request);
}

RequestHandler *NetworkMessageProcessor::createPostLoginRequestHandler(const client_server_protocol::Request &request,
                                                                       qint64 userId, const QByteArray &userSessionId)
{
    return m_impl->createPostLoginRequestHandler(request, userId, userSessionId);
}

KestroServer *NetworkMessageProcessor::server() const
{
    return m_impl->server();
}

QString NetworkMessageProcessor::oversizedRecordText(const client_server_protocol::NetworkMessage &networkMessage)
{
    return network_message_processor_impl::oversizedRecordText(networkMessage);
}

void NetworkMessageProcessor::onNetworkMessage(const client_server_protocol::NetworkMessage &networkMessage,
                                               TcpConnection *connection)
{
    m_impl->onNetworkMessage(networkMessage, connection);
}

RequestResult NetworkMessageProcessor::handleStatelessRequest(const client_server_protocol::Request &request,
                                                              qint64 userId)
{
    // Both arguments are ignored; every call gets the same refusal.
    Q_UNUSED(request);
    Q_UNUSED(userId);
    return RequestResult{nullptr, QStringLiteral("Unsupported")};
}
