#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>

class TcpConnection;

namespace client_server_protocol {
class NetworkMessage;
}

// Connections handed around by value. It may hold null entries and
// duplicates when its producer put them there; the operations log both.
class TcpConnectionList : public QList<TcpConnection *>
{
public:
    TcpConnectionList() = default;
    TcpConnectionList(const QList<TcpConnection *> &connections)
        : QList<TcpConnection *>(connections)
    {
    }

    // The connections whose client protocol version lies in [minVersion,
    // maxVersion], in list order, each once.
    TcpConnectionList allByClientProtocolVersionRange(short minVersion, short maxVersion) const;
    // Removes in place every connection bound to the session id (and null entries).
    void removeAllByUserSessionId(const QByteArray &userSessionId);
    // The message to every connection that has completed a handshake, as one
    // copy that their workers share; the caller may drop its message at once.
    void sendToAll(const client_server_protocol::NetworkMessage &networkMessage) const;
};
