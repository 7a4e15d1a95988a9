#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <memory>

namespace client_server_protocol {

class SerializedRecordMemo;

// Answers TextMessagesInRoomRequest with the window of messages, their
// attachments and the number of comments of each. No error travels; the
// response read has NoError.
//
// Arguments: Int32 request id, Int64 room id, Int64 parent id, ByteArray text
// message set, ByteArray attachment set, ByteArray comment counts (an ArgList
// of Int32 count, then Int64 id and Int32 count per message). Written whole:
// the handler that builds the window cuts it to one frame, keeping the
// messages nearest the boundary the client paged from.
class TextMessagesInRoomResponse : public Response
{
public:
    // The null response: ids 0, everything empty.
    TextMessagesInRoomResponse();
    // The memo, when given, holds the byte forms of these very records (or of
    // a set they are taken from); the answer copies them from there while the
    // memo lives, and serialises its records itself afterwards.
    TextMessagesInRoomResponse(qint32 requestId, qint64 roomId, qint64 parentMessageId,
                               const TextMessageSet &textMessages, const AttachmentSet &attachments,
                               const QMap<qint64, int> &commentCountByMessageId,
                               const std::shared_ptr<const SerializedRecordMemo> &memo = nullptr);

    qint64 roomId() const { return m_roomId; }
    qint64 parentMessageId() const { return m_parentMessageId; }
    const TextMessageSet &textMessages() const { return m_textMessages; }
    const AttachmentSet &attachments() const { return m_attachments; }
    const QMap<qint64, int> &commentCountByMessageId() const { return m_commentCountByMessageId; }

    // By index, six elements; a missing or mistyped element, or a payload that
    // does not decode (comment counts without their count, a negative count,
    // or fewer pairs than it says), logs "Wrong args:" at critical level and
    // gives the null response. Further arguments are ignored.
    static TextMessagesInRoomResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_parentMessageId;
    TextMessageSet m_textMessages;
    AttachmentSet m_attachments;
    QMap<qint64, int> m_commentCountByMessageId;
    // Not kept alive by the answer: a queued answer holds only its own bytes.
    std::weak_ptr<const SerializedRecordMemo> m_memo;
};

} // namespace client_server_protocol
