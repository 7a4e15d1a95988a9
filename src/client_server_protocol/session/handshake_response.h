#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "qtaux/qtaux_core/values/host_port.h"

namespace client_server_protocol {

// The answer to a HandshakeRequest: the protocol versions the server accepts,
// a redirect address (this server always sends the null one), the server's
// 16-byte identifier and every message type it knows.
//
// Arguments: Int32 request id, ByteArray error, Int16 min and max version,
// String host and UInt16 port of the redirect, then optionally the ByteArray
// identifier, then optionally the Int16List of type ids.
class HandshakeResponse : public Response
{
public:
    // The null response: versions 0, the null address, empty identifier and list.
    HandshakeResponse();
    // The error constructor: the same values with the error.
    HandshakeResponse(qint32 requestId, const ResponseError &error);
    HandshakeResponse(qint32 requestId, const ResponseError &error, qint16 minProtocolVersionSupportedByServer,
                      qint16 maxProtocolVersionSupportedByServer, const HostPort &redirectHostPort,
                      const QByteArray &kestroServerId, const QList<qint16> &networkMessageTypesSupportedByServer);

    qint16 minProtocolVersionSupportedByServer() const { return m_minProtocolVersionSupportedByServer; }
    qint16 maxProtocolVersionSupportedByServer() const { return m_maxProtocolVersionSupportedByServer; }
    const HostPort &redirectHostPort() const { return m_redirectHostPort; }
    const QByteArray &kestroServerId() const { return m_kestroServerId; }
    const QList<qint16> &networkMessageTypesSupportedByServer() const { return m_networkMessageTypesSupportedByServer; }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. A redirect with an empty host or port 0 reads
    // as the null address; the type list is sorted and stripped of duplicates.
    static HandshakeResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint16 m_minProtocolVersionSupportedByServer;
    qint16 m_maxProtocolVersionSupportedByServer;
    HostPort m_redirectHostPort;
    QByteArray m_kestroServerId;
    QList<qint16> m_networkMessageTypesSupportedByServer;
};

} // namespace client_server_protocol
