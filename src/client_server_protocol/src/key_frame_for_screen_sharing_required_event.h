#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A viewer of the room's screen sharing needs a key frame: sent to every
// session of the publisher.
//
// Argument: Int64 room id.
class KeyFrameForScreenSharingRequiredEvent : public NetworkMessage
{
public:
    // The null event: room -1.
    KeyFrameForScreenSharingRequiredEvent();
    explicit KeyFrameForScreenSharingRequiredEvent(qint64 roomId);

    qint64 roomId() const { return m_roomId; }

    // By index; a missing or mistyped room id logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static KeyFrameForScreenSharingRequiredEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Always names the null flag: "KeyFrameForScreenSharingRequiredEvent[isNull()=false, m_roomId=4]".
    QString toString() const override;

private:
    qint64 m_roomId;
};

} // namespace client_server_protocol
