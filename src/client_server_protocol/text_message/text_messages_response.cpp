/*
 * Reads and writes the argument list of TextMessagesResponse. fromArgs decodes the set with
 * TextMessageSerializer, but toArgs encodes it with TextMessageWindowWriter, so the two helpers
 * must agree on the byte form of a set. A third, empty ByteArray is added on writing and never
 * looked at on reading.
 */
#include "client_server_protocol/text_message/text_messages_response.h"

#include "client_server_protocol/impl/text_message_serializer.h"
#include "client_server_protocol/impl/text_message_window_writer.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TextMessagesResponse::TextMessagesResponse()
    : Response(NetworkMessageType::TextMessagesResponse)
{
}

TextMessagesResponse::TextMessagesResponse(qint32 requestId, const TextMessageSet &textMessages)
    : Response(NetworkMessageType::TextMessagesResponse, requestId, ResponseError())
    , m_textMessages(textMessages)
{
}

TextMessagesResponse TextMessagesResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray setBytes;
    TextMessageSet textMessages;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &setBytes)
        || !TextMessageSerializer::fromByteArray(setBytes, &textMessages)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessagesResponse();
    }
    return TextMessagesResponse(requestId, textMessages);
}

ArgList TextMessagesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(client_server_protocol_impl::TextMessageWindowWriter::textMessages(m_textMessages));
    args.appendByteArray(QByteArray());
    return args;
}

QString TextMessagesResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_textMessages.size()"), QString::number(m_textMessages.size()));
    return builder.toString();
}

} // namespace client_server_protocol
