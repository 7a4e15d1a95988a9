#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A user stopped sharing their screen with a room: sent to the room's members.
//
// Arguments: Int64 room id, Int64 publisher user id.
class ScreenSharingFinishedEvent : public NetworkMessage
{
public:
    // The null event: room and publisher 0.
    ScreenSharingFinishedEvent();
    ScreenSharingFinishedEvent(qint64 roomId, qint64 screenPublisherUserId);

    qint64 roomId() const { return m_roomId; }
    qint64 screenPublisherUserId() const { return m_screenPublisherUserId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static ScreenSharingFinishedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_screenPublisherUserId;
};

} // namespace client_server_protocol
