/*
 * Describes the end of a screen share in a room as two 64-bit ids, with no request id; the class
 * derives from NetworkMessage directly. fromArgs reads index 0 as the room and index 1 as the
 * publisher, mirroring toArgs. toString reports whether the event is the null one.
 */
#include "client_server_protocol/src/screen_sharing_finished_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// The base gets true here and false in the field constructor, so the flag marks this constructor's
// result, the null event the header describes.
ScreenSharingFinishedEvent::ScreenSharingFinishedEvent()
    : NetworkMessage(NetworkMessageType::ScreenSharingFinishedEvent, true)
    , m_roomId(0)
    , m_screenPublisherUserId(0)
{
}

ScreenSharingFinishedEvent::ScreenSharingFinishedEvent(qint64 roomId, qint64 screenPublisherUserId)
    : NetworkMessage(NetworkMessageType::ScreenSharingFinishedEvent, false)
    , m_roomId(roomId)
    , m_screenPublisherUserId(screenPublisherUserId)
{
}

ScreenSharingFinishedEvent ScreenSharingFinishedEvent::fromArgs(const ArgList &args)
{
    qint64 roomId = 0;
    qint64 screenPublisherUserId = 0;
    if (!args.getInt64(0, &roomId) || !args.getInt64(1, &screenPublisherUserId)) {
        qCritical() << "Wrong args:" << args.toString();
        return ScreenSharingFinishedEvent();
    }
    return ScreenSharingFinishedEvent(roomId, screenPublisherUserId);
}

ArgList ScreenSharingFinishedEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_screenPublisherUserId);
    return args;
}

QString ScreenSharingFinishedEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_screenPublisherUserId"), QString::number(m_screenPublisherUserId));
    return builder.toString();
}

} // namespace client_server_protocol
