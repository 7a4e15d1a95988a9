#pragma once

#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include "network_message_processor/impl/frame_fitted_answer.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <memory>

namespace client_server_protocol {
class SerializedRecordMemo;
} // namespace client_server_protocol

namespace network_message_processor_impl {

// A window of a room's messages (ascending ids) with their attachments and,
// for pages, their comment counts, that can be narrowed to the messages
// nearest the id the client paged from. A window cut to fit one frame keeps
// those and drops the far side, so the client pages on from what it got.
//
// Copies share the byte forms of the window's records, each made once: an
// answer measured and cut from the window, and the one written at last, reuse
// them. Thread-safe for reading, as copies on different threads are.
class TextMessageWindow
{
public:
    // Which end of the ascending window lies next to the client's boundary.
    enum class NearEnd { LowestIds, HighestIds };

    TextMessageWindow() = default;
    TextMessageWindow(const TextMessageSet &textMessages, const AttachmentSet &attachments,
                      const QMap<qint64, int> &commentCounts, NearEnd nearEnd);

    qsizetype size() const { return m_textMessages.size(); }

    // The count messages nearest the boundary (all when count >= size()).
    TextMessageSet textMessages(qsizetype count) const;
    // The attachments and comment counts of those messages.
    AttachmentSet attachments(qsizetype count) const;
    QMap<qint64, int> commentCounts(qsizetype count) const;

    // The byte forms of the message at index (0 is the nearest the boundary)
    // and of its attachments, as the window answers write them: the messages'
    // list first, the attachments' after it.
    QList<FrameFittedAnswer::Record> records(qsizetype index) const;
    // The byte forms made so far, for the window's answers to write from;
    // null for the empty window made by default.
    const std::shared_ptr<const client_server_protocol::SerializedRecordMemo> &recordMemo() const { return m_memo; }
    // Fewer bytes than the messages' texts take in any answer (a character
    // is at least one byte), counted without encoding them.
    qsizetype textByteLowerBound() const;
    // What the process holds, at most, for an answer of this window while it
    // is built: the records as read (texts in UTF-16), their byte forms, the
    // plain answer of at most maxPlainBytes of them and, when compressed, its
    // compressed form of at most one frame. Counted without encoding: a text
    // that is not all ASCII counts three bytes a character once encoded.
    qint64 heldBytes(qint64 maxPlainBytes, bool compressed) const;

    friend bool operator==(const TextMessageWindow &a, const TextMessageWindow &b);

private:
    // Index of the first kept message in the ascending window.
    qsizetype firstKept(qsizetype count) const;

    TextMessageSet m_textMessages;
    AttachmentSet m_attachments;
    QMap<qint64, int> m_commentCounts;
    NearEnd m_nearEnd = NearEnd::LowestIds;
    // Indexes into m_attachments per message id.
    QHash<qint64, QList<qsizetype>> m_attachmentIndexesByMessageId;
    std::shared_ptr<const client_server_protocol::SerializedRecordMemo> m_memo;
};

} // namespace network_message_processor_impl
