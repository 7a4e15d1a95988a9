/*
 * Records which connections' clients accept compressed messages. A static check looks for the
 * compression mark in a client's type list, setOffered adds or removes the connection, and the
 * connection's destruction signal removes it, so no pointer to a gone connection stays in the set.
 */
#include "network_message_processor/impl/compression_offers.h"

#include "client_server_protocol/core/network_message_type.h"
#include "tcp_connection/tcp_connection.h"

#include <algorithm>

namespace network_message_processor_impl {

CompressionOffers::CompressionOffers(QObject *parent)
    : QObject(parent)
{
}

bool CompressionOffers::offersCompression(const QList<qint16> &networkMessageTypesSupportedByClient)
{
    const qint16 mark = client_server_protocol::NetworkMessageType::NetworkMessageWithCompressedArgsDataMark;
    // Read as ascending, the way the connection reads it, even when it is not.
    return std::binary_search(networkMessageTypesSupportedByClient.cbegin(),
                              networkMessageTypesSupportedByClient.cend(), mark);
}

void CompressionOffers::setOffered(TcpConnection *connection, bool offered)
{
    if (!offered) {
        // A handshake without the mark clears the entry, so only the latest handshake counts.
        m_offeringConnections.remove(connection);
        return;
    }
    m_offeringConnections.insert(connection);
    // Qt::UniqueConnection keeps repeated handshakes on one connection from connecting forget more
    // than once.
    connect(connection, &TcpConnection::isAboutToBeDestroyed, this, &CompressionOffers::forget, Qt::UniqueConnection);
}

bool CompressionOffers::isOffered(TcpConnection *connection) const
{
    return m_offeringConnections.contains(connection);
}

void CompressionOffers::forget(TcpConnection *connection)
{
    m_offeringConnections.remove(connection);
}

} // namespace network_message_processor_impl
