/*
 * Helpers over a list of connection pointers. One filters by client protocol version, skipping
 * null and repeated entries. One removes entries by session id, and one sends a single shared copy
 * of a message to every listed connection.
 */
#include "tcp_connection/src/tcp_connection_list.h"

#include "tcp_connection/src/tcp_connection.h"

#include <QtCore/QDebug>
#include <QtCore/QSet>

TcpConnectionList TcpConnectionList::allByClientProtocolVersionRange(short minVersion, short maxVersion) const
{
    TcpConnectionList result;
    QSet<TcpConnection *> seen;
    for (TcpConnection *connection : *this) {
        if (!connection) {
            qCritical() << "The nullptr encountered while a Connection* expected.";
            continue;
        }
        // A pointer is added to seen only once it passes the version filter. A repeat of an
        // accepted one is skipped.
        if (seen.contains(connection)) {
            qCritical() << "Duplicate connection encountered. Ignored.";
            continue;
        }
        const qint32 version = connection->clientProtocolVersion();
        // A connection whose version is outside minVersion..maxVersion is left out. With the range
        // 0..32767 used below, a version of -1 is skipped.
        if (version < minVersion || version > maxVersion) {
            continue;
        }
        seen.insert(connection);
        result.append(connection);
    }
    return result;
}

void TcpConnectionList::removeAllByUserSessionId(const QByteArray &userSessionId)
{
    removeIf([&userSessionId](TcpConnection *connection) {
        if (!connection) {
            qCritical() << "The nullptr encountered while a Connection* expected.";
            // Null entries are removed along with the matches.
            return true;
        }
        return connection->userSessionId() == userSessionId;
    });
}

void TcpConnectionList::sendToAll(const client_server_protocol::NetworkMessage &networkMessage) const
{
    const TcpConnectionList recipients = allByClientProtocolVersionRange(0, 32767);
    if (recipients.isEmpty()) {
        return;
    }
    // One copy for all: the caller may change or drop its message at once.
    const TcpConnection::SharedNetworkMessage shared(networkMessage.clone());
    for (TcpConnection *connection : recipients) {
        // Every recipient gets the same shared pointer, so the message is cloned once however many
        // connections there are.
        connection->sendSharedToClient(shared);
    }
}
