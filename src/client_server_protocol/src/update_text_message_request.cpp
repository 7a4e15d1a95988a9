/*
 * Serializes the text-message update request to six indexed arguments and back, and renders it as
 * debug text. fromArgs reads each index with a typed getter and turns the two small integers into
 * TextMessageType and TextMarkupType. toArgs appends the fields in the same order, indices 0 to 5,
 * so the two methods must change together.
 */
#include "client_server_protocol/src/update_text_message_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UpdateTextMessageRequest::UpdateTextMessageRequest()
    : Request(NetworkMessageType::UpdateTextMessageRequest)
    , m_textMessageId(0)
    , m_textMessageType(TextMessageType::Regular)
    , m_textMarkupType(TextMarkupType::TextPlain)
{
}

UpdateTextMessageRequest::UpdateTextMessageRequest(qint32 requestId, qint64 textMessageId,
                                                   TextMessageType textMessageType, TextMarkupType textMarkupType,
                                                   const QString &text, const QByteArray &properties)
    : Request(NetworkMessageType::UpdateTextMessageRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_textMessageType(textMessageType)
    , m_textMarkupType(textMarkupType)
    , m_text(text)
    , m_properties(properties)
{
}

UpdateTextMessageRequest UpdateTextMessageRequest::fromArgs(const ArgList &args)
{
    // The locals start at zero or empty only so that they are defined, and they are discarded when
    // any read fails.
    qint32 requestId = 0;
    qint64 textMessageId = 0;
    qint16 textMessageType = 0;
    qint8 textMarkupType = 0;
    QString text;
    QByteArray properties;
    // The || chain stops at the first getter that fails, so later indices are not read. For
    // example, a list whose index 2 holds an Int32 instead of an Int16 fails there and yields the
    // null request.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &textMessageId) || !args.getInt16(2, &textMessageType)
        || !args.getInt8(3, &textMarkupType) || !args.getString(4, &text) || !args.getByteArray(5, &properties)) {
        qCritical() << "Wrong args:" << args.toString();
        return UpdateTextMessageRequest();
    }
    return UpdateTextMessageRequest(requestId, textMessageId, TextMessageType::fromInt(textMessageType),
                                    TextMarkupType::fromInt(textMarkupType), text, properties);
}

ArgList UpdateTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // The type goes out as Int16 and the markup as Int8, and these widths must match the getters
    // used in fromArgs.
    args.appendInt16(m_textMessageType.value());
    args.appendInt8(m_textMarkupType.value());
    args.appendString(m_text);
    args.appendByteArray(m_properties);
    return args;
}

QString UpdateTextMessageRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    builder.add(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    builder.add(QStringLiteral("m_textMarkupType.name()"), m_textMarkupType.name());
    builder.add(QStringLiteral("m_text"), m_text);
    // The properties blob is shown only by its size, while the text above is shown in full.
    builder.add(QStringLiteral("m_properties.size()"), QString::number(m_properties.size()));
    return builder.toString();
}

} // namespace client_server_protocol
