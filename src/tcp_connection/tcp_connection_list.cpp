/*
 * Filters and prunes lists of connections, and sends one message to many of them. sendToAll uses
 * allByClientProtocolVersionRange to pick the connections that have a version of at least 0,
 * clones the message once and hands that shared copy to TcpConnection::sendToEach.
 */
#include "tcp_connection/tcp_connection_list.h"

#include "tcp_connection/tcp_connection.h"

#include <QtCore/QDebug>

TcpConnectionList TcpConnectionList::allByClientProtocolVersionRange(short minVersion, short maxVersion) const
{
    TcpConnectionList result;
    result.reserve(size());
    // One walk mark per call: markWalked returns false for a connection already met in this loop,
    // so a duplicate entry is logged and kept out of the result without building a set.
    const quint64 walkMark = TcpConnection::newWalkMark();
    for (TcpConnection *connection : *this) {
        if (!connection) {
            qCritical() << "The nullptr encountered while a Connection* expected.";
            continue;
        }
        const qint32 version = connection->clientProtocolVersion();
        // Both bounds are inclusive; a connection still at version -1, with no handshake yet,
        // falls outside any range starting at 0.
        if (version < minVersion || version > maxVersion) {
            continue;
        }
        if (!connection->markWalked(walkMark)) {
            qCritical() << "Duplicate connection encountered. Ignored.";
            continue;
        }
        result.append(connection);
    }
    return result;
}

void TcpConnectionList::removeAllByUserSessionId(const QByteArray &userSessionId)
{
    // Null entries count as matches, so they are removed along with the session's connections.
    removeIf([&userSessionId](TcpConnection *connection) {
        if (!connection) {
            qCritical() << "The nullptr encountered while a Connection* expected.";
            return true;
        }
        return connection->userSessionId() == userSessionId;
    });
}

void TcpConnectionList::sendToAll(const client_server_protocol::NetworkMessage &networkMessage) const
{
    // The range 0 to 32767 leaves out the connections still at -1, so only those whose handshake
    // set a version are sent the message.
    const TcpConnectionList recipients = allByClientProtocolVersionRange(0, 32767);
    if (recipients.isEmpty()) {
        return;
    }
    // One copy for all: the caller may change or drop its message at once.
    const TcpConnection::SharedNetworkMessage shared(networkMessage.clone());
    // When the clone yields null, nothing is sent.
    if (!shared) {
        return;
    }
    TcpConnection::sendToEach(recipients, std::make_shared<const tcp_connection_impl::OutgoingMessage>(shared));
}
