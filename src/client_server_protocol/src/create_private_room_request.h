#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for the private room of the sender and another user, which the server
// creates when the two have none yet. Answered by CreatePrivateRoomResponse.
//
// Arguments: Int32 request id, Int64 the other user's id.
class CreatePrivateRoomRequest : public Request
{
public:
    // The null request: user 0.
    CreatePrivateRoomRequest();
    CreatePrivateRoomRequest(qint32 requestId, qint64 userId);

    qint64 userId() const { return m_userId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static CreatePrivateRoomRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_userId;
};

} // namespace client_server_protocol
