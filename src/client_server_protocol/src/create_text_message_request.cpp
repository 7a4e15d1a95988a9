/*
 * Converts a text-message posting request to and from a seven-element argument list and a debug
 * string. The type and markup enumerations travel as their integer values, Int16 and Int8, and are
 * rebuilt through fromInt on reading. The text and the properties bytes pass through unchanged.
 * fromArgs indexes the arguments 0 to 6 in the order toArgs appends them.
 */
#include "client_server_protocol/src/create_text_message_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CreateTextMessageRequest::CreateTextMessageRequest()
    : Request(NetworkMessageType::CreateTextMessageRequest)
    , m_roomId(0)
    , m_parentTextMessageId(0)
    , m_textMessageType(TextMessageType::Regular)
    , m_textMarkupType(TextMarkupType::TextPlain)
{
}

CreateTextMessageRequest::CreateTextMessageRequest(qint32 requestId, qint64 roomId, qint64 parentTextMessageId,
                                                   TextMessageType textMessageType, TextMarkupType textMarkupType,
                                                   const QString &text, const QByteArray &properties)
    : Request(NetworkMessageType::CreateTextMessageRequest, requestId)
    , m_roomId(roomId)
    , m_parentTextMessageId(parentTextMessageId)
    , m_textMessageType(textMessageType)
    , m_textMarkupType(textMarkupType)
    , m_text(text)
    , m_properties(properties)
{
}

CreateTextMessageRequest CreateTextMessageRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 parentTextMessageId = 0;
    // These locals have the widths that toArgs writes: Int16 for the type and Int8 for the markup.
    qint16 textMessageType = 0;
    qint8 textMarkupType = 0;
    QString text;
    QByteArray properties;
    // The chain stops at the first failure. For example, a list holding the properties as a String
    // at index 6 fails only at the last getter and still gives the null request.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &parentTextMessageId)
        || !args.getInt16(3, &textMessageType) || !args.getInt8(4, &textMarkupType) || !args.getString(5, &text)
        || !args.getByteArray(6, &properties)) {
        qCritical() << "Wrong args:" << args.toString();
        return CreateTextMessageRequest();
    }
    // Conversion to the enumerations happens only after all seven arguments are present.
    return CreateTextMessageRequest(requestId, roomId, parentTextMessageId, TextMessageType::fromInt(textMessageType),
                                    TextMarkupType::fromInt(textMarkupType), text, properties);
}

ArgList CreateTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_parentTextMessageId);
    // value() gives the integer the enumeration holds, and fromArgs turns it back with fromInt.
    args.appendInt16(m_textMessageType.value());
    args.appendInt8(m_textMarkupType.value());
    args.appendString(m_text);
    args.appendByteArray(m_properties);
    return args;
}

QString CreateTextMessageRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_parentTextMessageId"), QString::number(m_parentTextMessageId));
    builder.add(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    builder.add(QStringLiteral("m_textMarkupType.name()"), m_textMarkupType.name());
    builder.add(QStringLiteral("m_text"), m_text);
    builder.add(QStringLiteral("m_properties.length()"), QString::number(m_properties.length()));
    return builder.toString();
}

} // namespace client_server_protocol
