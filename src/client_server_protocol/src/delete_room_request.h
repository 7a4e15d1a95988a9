#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Deletes a room. Answered by DeleteRoomResponse.
//
// Arguments: Int32 request id, Int64 room id.
class DeleteRoomRequest : public Request
{
public:
    // The null request: room 0.
    DeleteRoomRequest();
    DeleteRoomRequest(qint32 requestId, qint64 roomId);

    qint64 roomId() const { return m_roomId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static DeleteRoomRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_roomId;
};

class DeleteRoomResponse : public FieldlessResponse<DeleteRoomResponse, NetworkMessageType::DeleteRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
