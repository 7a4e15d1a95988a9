#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Gives a public room a new name. Answered by RenamePublicRoomResponse.
//
// Arguments: Int32 request id, Int64 room id, String new room name.
class RenamePublicRoomRequest : public Request
{
public:
    // The null request: room 0, empty name.
    RenamePublicRoomRequest();
    RenamePublicRoomRequest(qint32 requestId, qint64 roomId, const QString &roomName);

    qint64 roomId() const { return m_roomId; }
    const QString &roomName() const { return m_roomName; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static RenamePublicRoomRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_roomId;
    QString m_roomName;
};

class RenamePublicRoomResponse
    : public FieldlessResponse<RenamePublicRoomResponse, NetworkMessageType::RenamePublicRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
