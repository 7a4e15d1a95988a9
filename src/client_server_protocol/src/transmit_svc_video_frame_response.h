#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// Answers TransmitSvcVideoFrameRequest with the server's UTC time. Carries no
// error: a response read always has NoError.
//
// Arguments: Int32 request id, Int64 server UTC time in milliseconds since the
// epoch.
class TransmitSvcVideoFrameResponse : public Response
{
public:
    // The null response: time 0.
    TransmitSvcVideoFrameResponse();
    TransmitSvcVideoFrameResponse(qint32 requestId, qint64 serverUtcTimestampInMillis);

    qint64 serverUtcTimestampInMillis() const { return m_serverUtcTimestampInMillis; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null response. Further arguments are ignored.
    static TransmitSvcVideoFrameResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_serverUtcTimestampInMillis;
};

} // namespace client_server_protocol
