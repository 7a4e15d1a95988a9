/*
 * Moves one screen video frame from a room's publisher as room id, publisher id and frame bytes,
 * with no request id. The frame is passed through as a QByteArray untouched in both directions, so
 * its format is left to whoever produces and consumes it. The field order in toArgs matches the
 * indexes fromArgs reads.
 */
#include "client_server_protocol/src/screen_video_frame_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Unlike ScreenSharingFinishedEvent, the ids here start at -1. A failed parse therefore yields -1,
// not the 0 the fromArgs locals start from.
ScreenVideoFrameEvent::ScreenVideoFrameEvent()
    : NetworkMessage(NetworkMessageType::ScreenVideoFrameEvent, true)
    , m_roomId(-1)
    , m_screenPublisherUserId(-1)
{
}

ScreenVideoFrameEvent::ScreenVideoFrameEvent(qint64 roomId, qint64 screenPublisherUserId,
                                             const QByteArray &screenVideoFrameData)
    : NetworkMessage(NetworkMessageType::ScreenVideoFrameEvent, false)
    , m_roomId(roomId)
    , m_screenPublisherUserId(screenPublisherUserId)
    , m_screenVideoFrameData(screenVideoFrameData)
{
}

ScreenVideoFrameEvent ScreenVideoFrameEvent::fromArgs(const ArgList &args)
{
    qint64 roomId = 0;
    qint64 screenPublisherUserId = 0;
    QByteArray screenVideoFrameData;
    if (!args.getInt64(0, &roomId) || !args.getInt64(1, &screenPublisherUserId)
        || !args.getByteArray(2, &screenVideoFrameData)) {
        qCritical() << "Wrong args:" << args.toString();
        return ScreenVideoFrameEvent();
    }
    return ScreenVideoFrameEvent(roomId, screenPublisherUserId, screenVideoFrameData);
}

ArgList ScreenVideoFrameEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_screenPublisherUserId);
    args.appendByteArray(m_screenVideoFrameData);
    return args;
}

QString ScreenVideoFrameEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_screenPublisherUserId"), QString::number(m_screenPublisherUserId));
    // length() counts bytes, so a 1500-byte frame logs as 1500.
    builder.add(QStringLiteral("m_screenVideoFrameData.length()"), QString::number(m_screenVideoFrameData.length()));
    return builder.toString();
}

} // namespace client_server_protocol
