/*
 * Converts TextMessageDeletedEvent to and from one Int64 argument, the id of the deleted message,
 * with the null event returned when that argument cannot be read.
 */
#include "client_server_protocol/src/text_message_deleted_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TextMessageDeletedEvent::TextMessageDeletedEvent()
    : NetworkMessage(NetworkMessageType::TextMessageDeletedEvent, true)
    , m_textMessageId(0)
{
}

// This constructor always sets the not-null flag, so an event with id 0 still differs from the
// null event by isNull.
TextMessageDeletedEvent::TextMessageDeletedEvent(qint64 textMessageId)
    : NetworkMessage(NetworkMessageType::TextMessageDeletedEvent, false)
    , m_textMessageId(textMessageId)
{
}

TextMessageDeletedEvent TextMessageDeletedEvent::fromArgs(const ArgList &args)
{
    qint64 textMessageId = 0;
    // Any id is accepted, including 0 and negative values.
    if (!args.getInt64(0, &textMessageId)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageDeletedEvent();
    }
    return TextMessageDeletedEvent(textMessageId);
}

ArgList TextMessageDeletedEvent::toArgs() const
{
    // An event has no request id, so the message id is the only argument and sits at index 0.
    ArgList args;
    args.appendInt64(m_textMessageId);
    return args;
}

QString TextMessageDeletedEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    return builder.toString();
}

} // namespace client_server_protocol
