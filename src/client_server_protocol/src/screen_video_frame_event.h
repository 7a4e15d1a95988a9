#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A screen frame of the user sharing their screen with a room, sent to the
// room's members. Never compressed.
//
// Arguments: Int64 room id, Int64 publisher user id, ByteArray frame as
// received.
class ScreenVideoFrameEvent : public NetworkMessage
{
public:
    // The null event: room and publisher -1, no frame.
    ScreenVideoFrameEvent();
    ScreenVideoFrameEvent(qint64 roomId, qint64 screenPublisherUserId, const QByteArray &screenVideoFrameData);

    qint64 roomId() const { return m_roomId; }
    qint64 screenPublisherUserId() const { return m_screenPublisherUserId; }
    const QByteArray &screenVideoFrameData() const { return m_screenVideoFrameData; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null event. Further arguments are ignored.
    static ScreenVideoFrameEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The frame's byte count, never its bytes.
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_screenPublisherUserId;
    QByteArray m_screenVideoFrameData;
};

} // namespace client_server_protocol
