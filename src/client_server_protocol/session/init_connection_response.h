#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"

namespace client_server_protocol {

// The answer to an InitConnectionRequest. Its outcome is the status alone: an
// error given to the error constructor stays in memory and does not travel.
//
// Arguments: Int32 request id, Int8 status.
class InitConnectionResponse : public Response
{
public:
    enum Status : qint8 {
        // The session exists and the connection is bound to it.
        Success = 0,
        // No session with that id, or an empty id.
        UserSessionNotFoundError = 1,
        UnknownError = 3,
    };

    // The null response, UnknownError.
    InitConnectionResponse();
    InitConnectionResponse(qint32 requestId, Status status);
    // The error constructor: UnknownError.
    InitConnectionResponse(qint32 requestId, const ResponseError &error);

    Status status() const { return m_status; }

    // 0, 1 and 3 keep their value; any other logs "Unexpected statusValue:" at
    // critical level and gives UnknownError.
    static Status castToStatus(qint8 statusValue);

    // Both arguments by index; otherwise "Wrong args:" at critical level and
    // the null response. The response read has no error.
    static InitConnectionResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    Status m_status;
};

} // namespace client_server_protocol
