/*
 * Converts a KeyFrameForScreenSharingRequiredEvent between its object form and a one-element
 * argument list holding the room id, and formats it for debugging.
 */
#include "client_server_protocol/src/key_frame_for_screen_sharing_required_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// fromArgs returns this null event, with room -1, whenever the list is bad. The local in fromArgs
// starts at 0, but that value is never used after a failed read.
KeyFrameForScreenSharingRequiredEvent::KeyFrameForScreenSharingRequiredEvent()
    : NetworkMessage(NetworkMessageType::KeyFrameForScreenSharingRequiredEvent, true)
    , m_roomId(-1)
{
}

KeyFrameForScreenSharingRequiredEvent::KeyFrameForScreenSharingRequiredEvent(qint64 roomId)
    : NetworkMessage(NetworkMessageType::KeyFrameForScreenSharingRequiredEvent, false)
    , m_roomId(roomId)
{
}

KeyFrameForScreenSharingRequiredEvent KeyFrameForScreenSharingRequiredEvent::fromArgs(const ArgList &args)
{
    qint64 roomId = 0;
    if (!args.getInt64(0, &roomId)) {
        qCritical() << "Wrong args:" << args.toString();
        return KeyFrameForScreenSharingRequiredEvent();
    }
    return KeyFrameForScreenSharingRequiredEvent(roomId);
}

// Writes only the room id, which fromArgs reads back at index 0.
ArgList KeyFrameForScreenSharingRequiredEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    return args;
}

QString KeyFrameForScreenSharingRequiredEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    // This message labels the flag "isNull()", while the other messages here label it "m_isNull".
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}

} // namespace client_server_protocol
