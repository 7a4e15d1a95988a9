/*
 * Converts SvcVideoFrameEventConfirmationCommand to and from two Int64 arguments: the id of the
 * confirmed event and the client's UTC time in milliseconds. fromArgs reads both by index and
 * falls back to the null command. toArgs writes them in the same order. toString prints both with
 * the null flag.
 */
#include "client_server_protocol/src/svc_video_frame_event_confirmation_command.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Passing true makes this the null command. Building (0, 0) through the other constructor gives a
// command that is not null, though its fields are the same.
SvcVideoFrameEventConfirmationCommand::SvcVideoFrameEventConfirmationCommand()
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEventConfirmationCommand, true)
    , m_svcVideoFrameEventId(0)
    , m_clientUtcTimestampInMillis(0)
{
}

SvcVideoFrameEventConfirmationCommand::SvcVideoFrameEventConfirmationCommand(qint64 svcVideoFrameEventId,
                                                                             qint64 clientUtcTimestampInMillis)
    : NetworkMessage(NetworkMessageType::SvcVideoFrameEventConfirmationCommand, false)
    , m_svcVideoFrameEventId(svcVideoFrameEventId)
    , m_clientUtcTimestampInMillis(clientUtcTimestampInMillis)
{
}

SvcVideoFrameEventConfirmationCommand SvcVideoFrameEventConfirmationCommand::fromArgs(const ArgList &args)
{
    qint64 svcVideoFrameEventId = 0;
    qint64 clientUtcTimestampInMillis = 0;
    // Only the types are checked. Any value is taken as it is, with no range or sign check,
    // including a zero or negative timestamp.
    if (!args.getInt64(0, &svcVideoFrameEventId) || !args.getInt64(1, &clientUtcTimestampInMillis)) {
        qCritical() << "Wrong args:" << args.toString();
        return SvcVideoFrameEventConfirmationCommand();
    }
    return SvcVideoFrameEventConfirmationCommand(svcVideoFrameEventId, clientUtcTimestampInMillis);
}

ArgList SvcVideoFrameEventConfirmationCommand::toArgs() const
{
    // A command carries no request id, so the list starts empty and the event id sits at index 0,
    // where fromArgs reads it.
    ArgList args;
    args.appendInt64(m_svcVideoFrameEventId);
    args.appendInt64(m_clientUtcTimestampInMillis);
    return args;
}

QString SvcVideoFrameEventConfirmationCommand::toString() const
{
    // Both values print as plain numbers, and the timestamp is not turned into a date.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_svcVideoFrameEventId"), QString::number(m_svcVideoFrameEventId));
    builder.add(QStringLiteral("m_clientUtcTimestampInMillis"), QString::number(m_clientUtcTimestampInMillis));
    return builder.toString();
}

} // namespace client_server_protocol
