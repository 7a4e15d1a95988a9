/*
 * Carries a broadcast text post as six arguments: request id, recipients, text message type,
 * markup, text and properties. fromArgs reads them in sequence and converts the recipients and the
 * two enumerations only after every read succeeded. toArgs writes the same order and widths.
 * toString shows the text in full.
 */
#include "client_server_protocol/src/broadcast_text_message_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Only the type reaches the base. Regular and TextPlain are set here so the null request has
// defined enumeration values.
BroadcastTextMessageRequest::BroadcastTextMessageRequest()
    : Request(NetworkMessageType::BroadcastTextMessageRequest)
    , m_textMessageType(TextMessageType::Regular)
    , m_textMarkupType(TextMarkupType::TextPlain)
{
}

BroadcastTextMessageRequest::BroadcastTextMessageRequest(qint32 requestId,
                                                         const TextMessageBroadcastRecipients &recipients,
                                                         TextMessageType textMessageType,
                                                         TextMarkupType textMarkupType, const QString &text,
                                                         const QByteArray &properties)
    : Request(NetworkMessageType::BroadcastTextMessageRequest, requestId)
    , m_recipients(recipients)
    , m_textMessageType(textMessageType)
    , m_textMarkupType(textMarkupType)
    , m_text(text)
    , m_properties(properties)
{
}

BroadcastTextMessageRequest BroadcastTextMessageRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray recipientBytes = reader.readByteArray();
    const qint16 textMessageType = reader.readInt16();
    const qint8 textMarkupType = reader.readInt8();
    const QString text = reader.readString();
    const QByteArray properties = reader.readByteArray();
    // This one check covers all six reads. Decoding the recipients or the enumerations below
    // happens after it, so those problems never make the null request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return BroadcastTextMessageRequest();
    }
    // The stored type and markup numbers go through fromInt, so an Int16 value such as 999 becomes
    // a defined TextMessageType instead of an out-of-range value.
    return BroadcastTextMessageRequest(requestId, TextMessageBroadcastRecipients::fromByteArray(recipientBytes),
                                       TextMessageType::fromInt(textMessageType),
                                       TextMarkupType::fromInt(textMarkupType), text, properties);
}

ArgList BroadcastTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_recipients.toByteArray());
    // The type goes as Int16 and the markup as Int8. These widths must match readInt16 and
    // readInt8 in fromArgs, or the reader fails from that point on.
    args.appendInt16(m_textMessageType.value());
    args.appendInt8(m_textMarkupType.value());
    args.appendString(m_text);
    args.appendByteArray(m_properties);
    return args;
}

QString BroadcastTextMessageRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_recipients.toString()"), m_recipients.toString());
    builder.add(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    builder.add(QStringLiteral("m_textMarkupType.name()"), m_textMarkupType.name());
    builder.add(QStringLiteral("m_text"), m_text);
    // Only the property length is shown; the recipients and both enumeration names are shown as
    // text.
    builder.add(QStringLiteral("m_properties.length()"), QString::number(m_properties.length()));
    return builder.toString();
}

} // namespace client_server_protocol
