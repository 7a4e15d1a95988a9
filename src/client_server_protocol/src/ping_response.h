#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The answer to a PingRequest: its timestamp echoed and the server's clock.
// No error travels: one given to the error constructor stays in memory.
//
// Arguments: Int32 request id, Int64 client timestamp, then optionally Int64
// server timestamp.
class PingResponse : public Response
{
public:
    // The null response: both timestamps 0.
    PingResponse();
    PingResponse(qint32 requestId, qint64 clientTimestampUtcInMillis, qint64 serverTimestampUtcInMillis);
    // The error constructor: both timestamps 0.
    PingResponse(qint32 requestId, const ResponseError &error);

    qint64 clientTimestampUtcInMillis() const { return m_clientTimestampUtcInMillis; }
    qint64 serverTimestampUtcInMillis() const { return m_serverTimestampUtcInMillis; }

    // By index; the server timestamp is 0 without a third argument. Otherwise
    // "Wrong args:" at critical level and the null response. The response read
    // has no error.
    static PingResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_clientTimestampUtcInMillis;
    qint64 m_serverTimestampUtcInMillis;
};

} // namespace client_server_protocol
