/*
 * Builds, reads and writes the answer to a room-messages request: room, parent id, message set,
 * attachment set, and comment counts keyed by message id. Writing may copy record bytes from a
 * memo that the answer observes only weakly. Reading decodes each byte array and refuses the whole
 * answer if any part fails.
 */
#include "client_server_protocol/text_message/text_messages_in_room_response.h"

#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/comment_count_map_codec.h"
#include "client_server_protocol/impl/serialized_record_memo.h"
#include "client_server_protocol/impl/text_message_serializer.h"

#include <QtCore/QDebug>

#include <limits>

namespace client_server_protocol {

// The null response: room and parent 0, with empty sets, an empty count map and no memo.
TextMessagesInRoomResponse::TextMessagesInRoomResponse()
    : Response(NetworkMessageType::TextMessagesInRoomResponse)
    , m_roomId(0)
    , m_parentMessageId(0)
{
}

TextMessagesInRoomResponse::TextMessagesInRoomResponse(qint32 requestId, qint64 roomId, qint64 parentMessageId,
                                                       const TextMessageSet &textMessages,
                                                       const AttachmentSet &attachments,
                                                       const QMap<qint64, int> &commentCountByMessageId,
                                                       const std::shared_ptr<const SerializedRecordMemo> &memo)
    : Response(NetworkMessageType::TextMessagesInRoomResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_parentMessageId(parentMessageId)
    , m_textMessages(textMessages)
    , m_attachments(attachments)
    , m_commentCountByMessageId(commentCountByMessageId)
    , m_memo(memo)
{
}

TextMessagesInRoomResponse TextMessagesInRoomResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 parentMessageId = 0;
    QByteArray textMessageBytes;
    QByteArray attachmentBytes;
    QByteArray commentCountBytes;
    TextMessageSet textMessages;
    AttachmentSet attachments;
    QMap<qint64, int> commentCountByMessageId;
    // All six elements are read by index, and all three byte arrays must decode. Any failure logs
    // the arguments at critical level and gives the null response, so a partly decoded answer
    // never escapes.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &parentMessageId)
        || !args.getByteArray(3, &textMessageBytes) || !args.getByteArray(4, &attachmentBytes)
        || !args.getByteArray(5, &commentCountBytes)
        || !TextMessageSerializer::fromByteArray(textMessageBytes, &textMessages)
        || !AttachmentSerializer::fromByteArray(attachmentBytes, &attachments)
        || !client_server_protocol_impl::CommentCountMapCodec::fromByteArray(commentCountBytes,
                                                                             &commentCountByMessageId)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessagesInRoomResponse();
    }
    // No memo is passed, so an answer read from the wire holds only the decoded records.
    return TextMessagesInRoomResponse(requestId, roomId, parentMessageId, textMessages, attachments,
                                      commentCountByMessageId);
}

ArgList TextMessagesInRoomResponse::toArgs() const
{
    // The memo is locked once, so both serializers see the same memo, or null once every owner has
    // released it.
    const std::shared_ptr<const SerializedRecordMemo> memo = m_memo.lock();
    ArgList args;
    // The element order matches the indices fromArgs reads: request id 0, room 1, parent 2,
    // messages 3, attachments 4, counts 5.
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_parentMessageId);
    args.appendByteArray(
        TextMessageSerializer::toByteArray(m_textMessages, std::numeric_limits<int>::max(), nullptr, memo.get()));
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachments, memo.get()));
    // The comment counts never use the memo; they are encoded from the map on every write.
    args.appendByteArray(client_server_protocol_impl::CommentCountMapCodec::toByteArray(m_commentCountByMessageId));
    return args;
}

QString TextMessagesInRoomResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_parentMessageId"), QString::number(m_parentMessageId));
    // The debug text shows only sizes, not the records, so a large page logs as a few numbers.
    builder.add(QStringLiteral("m_textMessages.size()"), QString::number(m_textMessages.size()));
    builder.add(QStringLiteral("m_attachments.size()"), QString::number(m_attachments.size()));
    builder.add(QStringLiteral("m_commentCountByMessageId.size()"), QString::number(m_commentCountByMessageId.size()));
    return builder.toString();
}

} // namespace client_server_protocol
