#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Makes a member of a public room one of its moderators, or no longer one.
//
// Arguments: Int32 request id, Int64 room id, Int64 target user id, Bool
// whether the target user moderates the room.
class SetPublicRoomModeratorRequest : public Request
{
public:
    // The null request: room 0, user 0, not a moderator.
    SetPublicRoomModeratorRequest();
    SetPublicRoomModeratorRequest(qint32 requestId, qint64 roomId, qint64 targetUserId, bool isModerator);

    qint64 roomId() const { return m_roomId; }
    qint64 targetUserId() const { return m_targetUserId; }
    bool isModerator() const { return m_isModerator; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static SetPublicRoomModeratorRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_targetUserId;
    bool m_isModerator;
};

class SetPublicRoomModeratorResponse
    : public FieldlessResponse<SetPublicRoomModeratorResponse, NetworkMessageType::SetPublicRoomModeratorResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
