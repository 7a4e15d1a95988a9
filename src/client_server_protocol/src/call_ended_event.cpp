/*
 * Reports an ended call as the call id and a reason. The reason travels as a single signed byte:
 * toArgs narrows toInt() to qint8, and fromArgs widens it back through CallEndReason::fromInt.
 */
#include "client_server_protocol/src/call_ended_event.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CallEndedEvent::CallEndedEvent()
    : NetworkMessage(NetworkMessageType::CallEndedEvent, true)
{
}

CallEndedEvent::CallEndedEvent(const QByteArray &callId, CallEndReason reason)
    : NetworkMessage(NetworkMessageType::CallEndedEvent, false)
    , m_callId(callId)
    , m_reason(reason)
{
}

CallEndedEvent CallEndedEvent::fromArgs(const ArgList &args)
{
    QByteArray callId;
    qint8 reason = 0;
    // The || chain stops at the first failed get. A call id with no reason byte gives the null
    // event.
    if (!args.getByteArray(0, &callId) || !args.getInt8(1, &reason)) {
        qCritical() << "Wrong args:" << args.toString();
        return CallEndedEvent();
    }
    // The reason is mapped only after both gets succeeded. An unknown number therefore still gives
    // a valid event.
    return CallEndedEvent(callId, CallEndReason::fromInt(reason));
}

ArgList CallEndedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_callId);
    // qint8 keeps only the low 8 bits of toInt(), so the reason values must fit in -128 to 127 to
    // read back unchanged.
    args.appendInt8(qint8(m_reason.toInt()));
    return args;
}

QString CallEndedEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_callId"), client_server_protocol_impl::MessageFieldText::hex(m_callId));
    builder.add(QStringLiteral("m_reason"), m_reason.name());
    return builder.toString();
}

} // namespace client_server_protocol
