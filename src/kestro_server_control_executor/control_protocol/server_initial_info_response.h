#pragma once

#include "kestro_server_control_executor/control_protocol/response.h"

namespace kestro_server_control_protocol {

// This server's answer to ServerInitialInfoRequest. Arguments: request id
// (Int32), process id (Int64), working directory (String), and the host
// (String) and port (UInt16) its listener is bound to (empty and 0 when it has
// no listener).
class ServerInitialInfoResponse : public Response
{
public:
    // The null response.
    ServerInitialInfoResponse();
    ServerInitialInfoResponse(qint32 requestId, qint64 processId, const QString &workingDirectory,
                              const QString &host, quint16 port);

    // The null response after a "Wrong args:" critical line when the list does not fit.
    static ServerInitialInfoResponse fromArgs(const ArgList &args);

    qint64 processId() const { return m_processId; }
    const QString &workingDirectory() const { return m_workingDirectory; }
    const QString &host() const { return m_host; }
    quint16 port() const { return m_port; }

    ArgList toArgs() const override;
    // "ServerInitialInfoResponse[isNull()=false, requestId()=<id>, m_processId=...,
    // m_workingDirectory=..., m_host=..., m_port=...]".
    QString toString() const override;

private:
    qint64 m_processId = 0;
    QString m_workingDirectory;
    QString m_host;
    quint16 m_port = 0;
};

} // namespace kestro_server_control_protocol
