/*
 * Reports an accepted call to the caller's session. Its only field is the call id, held as raw
 * bytes, and it is written and read at index 0. toString shows the id as hexadecimal text so that
 * bytes which cannot be printed stay readable.
 */
#include "client_server_protocol/src/call_accepted_event.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CallAcceptedEvent::CallAcceptedEvent()
    : NetworkMessage(NetworkMessageType::CallAcceptedEvent, true)
{
}

CallAcceptedEvent::CallAcceptedEvent(const QByteArray &callId)
    : NetworkMessage(NetworkMessageType::CallAcceptedEvent, false)
    , m_callId(callId)
{
}

CallAcceptedEvent CallAcceptedEvent::fromArgs(const ArgList &args)
{
    QByteArray callId;
    // Without a ByteArray at index 0 the result is the null event, even though a valid event may
    // also hold an empty id.
    if (!args.getByteArray(0, &callId)) {
        qCritical() << "Wrong args:" << args.toString();
        return CallAcceptedEvent();
    }
    return CallAcceptedEvent(callId);
}

ArgList CallAcceptedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_callId);
    return args;
}

QString CallAcceptedEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    // The id is shown through MessageFieldText::hex, not as raw bytes.
    builder.add(QStringLiteral("m_callId"), client_server_protocol_impl::MessageFieldText::hex(m_callId));
    return builder.toString();
}

} // namespace client_server_protocol
