#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <memory>

namespace client_server_protocol {

class SerializedRecordMemo;

// Answers LatestTextMessagesInRoomRequest with the selected messages and their
// attachments. No error travels; the response read has NoError.
//
// Arguments: Int32 request id, Int64 room id, ByteArray text message set,
// ByteArray always empty (any element is accepted there on reading),
// ByteArray attachment set. Written whole: the handler cuts the window to one
// frame, keeping the newest messages.
class LatestTextMessagesInRoomResponse : public Response
{
public:
    // The null response: room 0, no messages, no attachments.
    LatestTextMessagesInRoomResponse();
    // The memo, when given, holds the byte forms of these very records (or of
    // a set they are taken from); the answer copies them from there while the
    // memo lives, and serialises its records itself afterwards.
    LatestTextMessagesInRoomResponse(qint32 requestId, qint64 roomId, const TextMessageSet &textMessages,
                                     const AttachmentSet &attachments,
                                     const std::shared_ptr<const SerializedRecordMemo> &memo = nullptr);

    qint64 roomId() const { return m_roomId; }
    const TextMessageSet &textMessages() const { return m_textMessages; }
    const AttachmentSet &attachments() const { return m_attachments; }

    // By index; index 3 is skipped unread. A missing or mistyped element, or
    // a set that does not decode, logs "Wrong args:" at critical level and
    // gives the null response. Further arguments are ignored.
    static LatestTextMessagesInRoomResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    TextMessageSet m_textMessages;
    AttachmentSet m_attachments;
    // Not kept alive by the answer: a queued answer holds only its own bytes.
    std::weak_ptr<const SerializedRecordMemo> m_memo;
};

} // namespace client_server_protocol
