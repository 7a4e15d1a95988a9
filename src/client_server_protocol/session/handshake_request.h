#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "qtaux/qtaux_core/values/host_port.h"

namespace client_server_protocol {

// The first message of a client: the protocol version it speaks, the server
// address it dialled and the message types it understands; 0x7F00 among them
// offers to receive compressed messages. Allowed before login.
//
// Arguments: Int32 request id, Int32 version, then optionally String host and
// UInt16 port together, then optionally the Int16List of type ids.
class HandshakeRequest : public Request
{
public:
    // The null request: version 0, the null address, no types.
    HandshakeRequest();
    HandshakeRequest(qint32 requestId, qint32 clientProtocolVersion, const HostPort &kestroServerHostPort,
                     const QList<qint16> &networkMessageTypesSupportedByClient);

    qint32 clientProtocolVersion() const { return m_clientProtocolVersion; }
    // Never null once read: absent host and port read as an empty host and port 0.
    const HostPort &kestroServerHostPort() const { return m_kestroServerHostPort; }
    // Ascending without duplicates once read.
    const QList<qint16> &networkMessageTypesSupportedByClient() const
    {
        return m_networkMessageTypesSupportedByClient;
    }

    // Read in sequence; a failed read logs the reader's error text alone at
    // critical level ("Cannot read quint16 by index 3" for a host without a
    // port) and gives the null request.
    static HandshakeRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint32 m_clientProtocolVersion;
    HostPort m_kestroServerHostPort;
    QList<qint16> m_networkMessageTypesSupportedByClient;
};

} // namespace client_server_protocol
