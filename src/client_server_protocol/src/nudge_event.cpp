/*
 * Converts NudgeEvent to and from a two-element ArgList, room id then sender id, and renders it
 * for debugging.
 */
#include "client_server_protocol/src/nudge_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Passes true where the two-id constructor passes false. With both ids 0, this is the form
// fromArgs returns on failure.
NudgeEvent::NudgeEvent()
    : NetworkMessage(NetworkMessageType::NudgeEvent, true)
    , m_roomId(0)
    , m_senderUserId(0)
{
}

NudgeEvent::NudgeEvent(qint64 roomId, qint64 senderUserId)
    : NetworkMessage(NetworkMessageType::NudgeEvent, false)
    , m_roomId(roomId)
    , m_senderUserId(senderUserId)
{
}

NudgeEvent NudgeEvent::fromArgs(const ArgList &args)
{
    qint64 roomId = 0;
    qint64 senderUserId = 0;
    // The || short-circuits, so a bad room id skips reading the sender. Either failure gives the
    // null event, logged with the whole list.
    if (!args.getInt64(0, &roomId) || !args.getInt64(1, &senderUserId)) {
        qCritical() << "Wrong args:" << args.toString();
        return NudgeEvent();
    }
    return NudgeEvent(roomId, senderUserId);
}

ArgList NudgeEvent::toArgs() const
{
    // No request id leads the list, so indexes 0 and 1 in fromArgs line up with these two appends.
    ArgList args;
    args.appendInt64(m_roomId);
    args.appendInt64(m_senderUserId);
    return args;
}

QString NudgeEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_senderUserId"), QString::number(m_senderUserId));
    return builder.toString();
}

} // namespace client_server_protocol
