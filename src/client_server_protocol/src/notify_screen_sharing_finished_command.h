#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// The publisher ends its screen sharing in a room; the room's members get
// ScreenSharingFinishedEvent. Never answered.
//
// Argument: Int64 room id.
class NotifyScreenSharingFinishedCommand : public NetworkMessage
{
public:
    // The null command: room 0.
    NotifyScreenSharingFinishedCommand();
    explicit NotifyScreenSharingFinishedCommand(qint64 roomId);

    qint64 roomId() const { return m_roomId; }

    // By index; a missing or mistyped room id logs "Wrong args:" at critical
    // level and gives the null command. Further arguments are ignored.
    static NotifyScreenSharingFinishedCommand fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
};

} // namespace client_server_protocol
