/*
 * Converts NotifyScreenSharingFinishedCommand to and from a one-element ArgList, and renders it
 * for debugging.
 */
#include "client_server_protocol/src/notify_screen_sharing_finished_command.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Passes true to NetworkMessage where the room-id constructor passes false. fromArgs returns this
// form on failure, so a caller tells it apart from a command for room 0 by isNull, not by the id.
NotifyScreenSharingFinishedCommand::NotifyScreenSharingFinishedCommand()
    : NetworkMessage(NetworkMessageType::NotifyScreenSharingFinishedCommand, true)
    , m_roomId(0)
{
}

NotifyScreenSharingFinishedCommand::NotifyScreenSharingFinishedCommand(qint64 roomId)
    : NetworkMessage(NetworkMessageType::NotifyScreenSharingFinishedCommand, false)
    , m_roomId(roomId)
{
}

NotifyScreenSharingFinishedCommand NotifyScreenSharingFinishedCommand::fromArgs(const ArgList &args)
{
    qint64 roomId = 0;
    // Read by index 0 rather than after a request id, since this message carries none. toArgs
    // writes the room id first to match, and anything past index 0 is never looked at.
    if (!args.getInt64(0, &roomId)) {
        qCritical() << "Wrong args:" << args.toString();
        return NotifyScreenSharingFinishedCommand();
    }
    return NotifyScreenSharingFinishedCommand(roomId);
}

ArgList NotifyScreenSharingFinishedCommand::toArgs() const
{
    ArgList args;
    args.appendInt64(m_roomId);
    return args;
}

QString NotifyScreenSharingFinishedCommand::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}

} // namespace client_server_protocol
