#pragma once

#include "kestro_server_control_executor/control_protocol/request.h"

namespace kestro_server_control_protocol {

// This server's sign of life. Arguments: request id (Int32), the server's UTC
// time in milliseconds when the ping was made (Int64), its process id (Int64).
class PingRequest : public Request
{
public:
    // The null request.
    PingRequest();
    PingRequest(qint32 requestId, qint64 clientTimestampUtcMillis, qint64 processId);

    // The null request after a "Wrong args:" critical line when the list does not fit.
    static PingRequest fromArgs(const ArgList &args);

    qint64 clientTimestampUtcMillis() const { return m_clientTimestampUtcMillis; }
    qint64 processId() const { return m_processId; }

    ArgList toArgs() const override;
    // "PingRequest[m_requestId=<id>, m_clientTimestampUtcMillis=<time>]"; the
    // process id is not written.
    QString toString() const override;

private:
    qint64 m_clientTimestampUtcMillis = 0;
    qint64 m_processId = 0;
};

} // namespace kestro_server_control_protocol
