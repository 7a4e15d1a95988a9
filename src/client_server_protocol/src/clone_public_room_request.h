#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Makes a new public room as a copy of another under a new name; the server
// decides what is copied. Answered by ClonePublicRoomResponse.
//
// Arguments: Int32 request id, Int64 id of the room to clone, String name of
// the new room.
class ClonePublicRoomRequest : public Request
{
public:
    // The null request: room 0, empty name.
    ClonePublicRoomRequest();
    ClonePublicRoomRequest(qint32 requestId, qint64 roomIdToBeCloned, const QString &clonedRoomName);

    qint64 roomIdToBeCloned() const { return m_roomIdToBeCloned; }
    const QString &clonedRoomName() const { return m_clonedRoomName; }

    // In sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null request. Further arguments are ignored.
    static ClonePublicRoomRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_roomIdToBeCloned;
    QString m_clonedRoomName;
};

} // namespace client_server_protocol
