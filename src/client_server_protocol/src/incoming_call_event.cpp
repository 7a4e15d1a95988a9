/*
 * Maps an IncomingCallEvent to and from a three-element argument list and formats it for
 * debugging. fromArgs and toArgs share one order: call id, room id, caller user id. The boolean
 * passed to NetworkMessage marks the default-built event as null and the filled one as not null.
 */
#include "client_server_protocol/src/incoming_call_event.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

IncomingCallEvent::IncomingCallEvent()
    : NetworkMessage(NetworkMessageType::IncomingCallEvent, true)
    , m_roomId(0)
    , m_callerUserId(0)
{
}

IncomingCallEvent::IncomingCallEvent(const QByteArray &callId, qint64 roomId, qint64 callerUserId)
    : NetworkMessage(NetworkMessageType::IncomingCallEvent, false)
    , m_callId(callId)
    , m_roomId(roomId)
    , m_callerUserId(callerUserId)
{
}

IncomingCallEvent IncomingCallEvent::fromArgs(const ArgList &args)
{
    QByteArray callId;
    qint64 roomId = 0;
    qint64 callerUserId = 0;
    // The getters run left to right and stop at the first failure, so a bad call id leaves the two
    // ids unread. Any failure discards the values read so far.
    if (!args.getByteArray(0, &callId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &callerUserId)) {
        qCritical() << "Wrong args:" << args.toString();
        return IncomingCallEvent();
    }
    return IncomingCallEvent(callId, roomId, callerUserId);
}

ArgList IncomingCallEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_callId);
    args.appendInt64(m_roomId);
    args.appendInt64(m_callerUserId);
    return args;
}

QString IncomingCallEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    // The call id is raw bytes, so it is printed as hex text rather than as a string.
    builder.add(QStringLiteral("m_callId"), client_server_protocol_impl::MessageFieldText::hex(m_callId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_callerUserId"), QString::number(m_callerUserId));
    return builder.toString();
}

} // namespace client_server_protocol
