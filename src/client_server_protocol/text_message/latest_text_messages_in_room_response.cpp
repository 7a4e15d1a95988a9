/*
 * Builds, reads, writes and prints the response carrying a room's latest text messages and their
 * attachments. On the wire it holds an Int32 request id, an Int64 room id, the serialized text
 * messages, an empty byte array at index 3 and the serialized attachments at index 4. Writing may
 * draw on a shared memo of serialized records, held only weakly. A response read back never has
 * one.
 */
#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"

#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/serialized_record_memo.h"
#include "client_server_protocol/impl/text_message_serializer.h"

#include <QtCore/QDebug>

#include <limits>

namespace client_server_protocol {

// The null response: room 0, empty sets and no memo.
LatestTextMessagesInRoomResponse::LatestTextMessagesInRoomResponse()
    : Response(NetworkMessageType::LatestTextMessagesInRoomResponse)
    , m_roomId(0)
{
}

// The memo is kept only as a weak reference, so this response does not keep it alive; toArgs uses
// it only if it still exists then.
LatestTextMessagesInRoomResponse::LatestTextMessagesInRoomResponse(qint32 requestId, qint64 roomId,
                                                                   const TextMessageSet &textMessages,
                                                                   const AttachmentSet &attachments,
                                                                   const std::shared_ptr<const SerializedRecordMemo> &memo)
    : Response(NetworkMessageType::LatestTextMessagesInRoomResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_textMessages(textMessages)
    , m_attachments(attachments)
    , m_memo(memo)
{
}

LatestTextMessagesInRoomResponse LatestTextMessagesInRoomResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    QByteArray textMessageBytes;
    QByteArray attachmentBytes;
    TextMessageSet textMessages;
    AttachmentSet attachments;
    // Index 3 is never read, matching the empty element toArgs writes there. All four elements are
    // checked before any decoding, and the text messages decode before the attachments.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getByteArray(2, &textMessageBytes)
        || !args.getByteArray(4, &attachmentBytes)
        || !TextMessageSerializer::fromByteArray(textMessageBytes, &textMessages)
        || !AttachmentSerializer::fromByteArray(attachmentBytes, &attachments)) {
        qCritical() << "Wrong args:" << args.toString();
        return LatestTextMessagesInRoomResponse();
    }
    // Built without a memo; the sets are carried as decoded.
    return LatestTextMessagesInRoomResponse(requestId, roomId, textMessages, attachments);
}

ArgList LatestTextMessagesInRoomResponse::toArgs() const
{
    // Locking once keeps the memo alive across both serializer calls; an expired or absent memo
    // hands each of them a null pointer.
    const std::shared_ptr<const SerializedRecordMemo> memo = m_memo.lock();
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendByteArray(
        TextMessageSerializer::toByteArray(m_textMessages, std::numeric_limits<int>::max(), nullptr, memo.get()));
    // An empty element that fromArgs skips; it keeps the attachments at index 4.
    args.appendByteArray(QByteArray());
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachments, memo.get()));
    return args;
}

// Prints only the sizes of the two sets, never their contents.
QString LatestTextMessagesInRoomResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_textMessages.size()"), QString::number(m_textMessages.size()));
    builder.add(QStringLiteral("m_attachments.size()"), QString::number(m_attachments.size()));
    return builder.toString();
}

} // namespace client_server_protocol
