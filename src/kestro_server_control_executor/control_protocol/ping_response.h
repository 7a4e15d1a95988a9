#pragma once

#include "kestro_server_control_executor/control_protocol/response.h"

namespace kestro_server_control_protocol {

// The control server's answer to a ping. Arguments: request id (Int32), the
// time stamp it sends back (Int64).
class PingResponse : public Response
{
public:
    // The null response.
    PingResponse();
    PingResponse(qint32 requestId, qint64 clientTimestampUtcMillis);

    // The null response after a "Wrong args:" critical line when the list does not fit.
    static PingResponse fromArgs(const ArgList &args);

    qint64 clientTimestampUtcMillis() const { return m_clientTimestampUtcMillis; }

    ArgList toArgs() const override;
    // "PingResponse[m_requestId=<id>, m_clientTimestampUtcMillis=<time>]".
    QString toString() const override;

private:
    qint64 m_clientTimestampUtcMillis = 0;
};

} // namespace kestro_server_control_protocol
