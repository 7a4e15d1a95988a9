/*
 * Holds a selected run of text messages with their attachments and comment counts, and cuts them
 * down to a count that fits an answer. records serves the messages one at a time from the near
 * end, each followed by its attachments. textMessages, attachments and commentCounts give the kept
 * part for a count. heldBytes estimates the memory taken by the read, written, plain and packed
 * copies of the window.
 */
#include "network_message_processor/impl/handlers/text_message/text_message_window.h"

#include "client_server_protocol/impl/serialized_record_memo.h"
#include "network_message_processor/impl/answer_size_limits.h"

#include <QtCore/QStringView>
#include <QtCore/qstringalgorithms.h>

#include <algorithm>

namespace network_message_processor_impl {

TextMessageWindow::TextMessageWindow(const TextMessageSet &textMessages, const AttachmentSet &attachments,
                                     const QMap<qint64, int> &commentCounts, NearEnd nearEnd)
    : m_textMessages(textMessages)
    , m_attachments(attachments)
    , m_commentCounts(commentCounts)
    , m_nearEnd(nearEnd)
    , m_memo(std::make_shared<client_server_protocol::SerializedRecordMemo>())
{
    // Indexes the attachments by message id, in the set's order, so records finds a message's
    // attachments without scanning all of them.
    for (qsizetype i = 0; i < m_attachments.size(); ++i)
        m_attachmentIndexesByMessageId[m_attachments.at(i).textMessageId()].append(i);
}

QList<FrameFittedAnswer::Record> TextMessageWindow::records(qsizetype index) const
{
    // Index 0 is the near end: with HighestIds, index 0 of a 5-message window reads position 4,
    // the last message.
    const qsizetype at = m_nearEnd == NearEnd::LowestIds ? index : size() - 1 - index;
    const TextMessage &textMessage = m_textMessages.at(at);
    // The record's first field is 0 for the message itself and 1 for each of its attachments; each
    // record is keyed by its own id.
    QList<FrameFittedAnswer::Record> records{{0, textMessage.textMessageId(), m_memo->textMessage(textMessage)}};
    for (const qsizetype i : m_attachmentIndexesByMessageId.value(textMessage.textMessageId())) {
        const Attachment &attachment = m_attachments.at(i);
        records.append({1, attachment.attachmentId(), m_memo->attachment(attachment)});
    }
    return records;
}

// Adds up the QString sizes of all texts in UTF-16 code units; attachments and other fields are
// not counted.
qsizetype TextMessageWindow::textByteLowerBound() const
{
    qsizetype bytes = 0;
    for (const TextMessage &textMessage : m_textMessages)
        bytes += textMessage.text().size();
    return bytes;
}

qint64 TextMessageWindow::heldBytes(qint64 maxPlainBytes, bool compressed) const
{
    // A record's other fields (ids, times, properties, an attachment's
    // names): a few hundred bytes in all but rare cases.
    constexpr qint64 kOtherFieldBytes = 1024;
    qint64 read = 0;
    qint64 written = 0;
    for (const TextMessage &textMessage : m_textMessages) {
        const QString &text = textMessage.text();
        // The read copy holds each text as UTF-16, at two bytes per code unit.
        read += 2 * qint64(text.size()) + kOtherFieldBytes;
        // The written copy costs one byte per unit for ASCII text and three otherwise. For
        // example, a 100-unit non-ASCII text counts 300 + 1024 bytes.
        written += (QtPrivate::isAscii(QStringView(text)) ? 1 : 3) * qint64(text.size()) + kOtherFieldBytes;
    }
    read += kOtherFieldBytes * m_attachments.size();
    written += kOtherFieldBytes * m_attachments.size();
    // The plain copy is capped at maxPlainBytes, and the packed copy, present only when
    // compressed, at the frame payload limit; the result adds up all four copies.
    const qint64 plain = std::min(written, maxPlainBytes);
    const qint64 packed = compressed ? std::min<qint64>(plain, answer_size_limits::kMaxFramePayloadSize) : 0;
    return read + written + plain + packed;
}

// Windows are equal when their near end, messages, attachments and comment counts match; the memo
// and the attachment index are not compared.
bool operator==(const TextMessageWindow &a, const TextMessageWindow &b)
{
    return a.m_nearEnd == b.m_nearEnd && a.m_textMessages.textMessages() == b.m_textMessages.textMessages()
        && a.m_attachments.attachments() == b.m_attachments.attachments() && a.m_commentCounts == b.m_commentCounts;
}

qsizetype TextMessageWindow::firstKept(qsizetype count) const
{
    // A negative count keeps nothing, and a count beyond the size keeps all.
    count = std::clamp<qsizetype>(count, 0, size());
    // With HighestIds the last count messages are kept: a size of 10 and a count of 3 start at
    // index 7.
    return m_nearEnd == NearEnd::LowestIds ? 0 : size() - count;
}

TextMessageSet TextMessageWindow::textMessages(qsizetype count) const
{
    if (count >= size())
        return m_textMessages;
    // The length is max(count, 0), so a negative count gives an empty set.
    return TextMessageSet(m_textMessages.textMessages().mid(firstKept(count), std::max<qsizetype>(count, 0)));
}

AttachmentSet TextMessageWindow::attachments(qsizetype count) const
{
    if (count >= size())
        return m_attachments;
    const TextMessageSet kept = textMessages(count);
    if (kept.isEmpty())
        return AttachmentSet();
    // The window is ascending: the kept messages are one id range.
    const qint64 lowest = kept.at(0).textMessageId();
    const qint64 highest = kept.at(kept.size() - 1).textMessageId();
    QList<Attachment> keptAttachments;
    for (const Attachment &attachment : m_attachments) {
        // Attachments whose message id lies between the kept messages' lowest and highest ids are
        // kept, in their original order.
        if (attachment.textMessageId() >= lowest && attachment.textMessageId() <= highest)
            keptAttachments.append(attachment);
    }
    return AttachmentSet(keptAttachments);
}

QMap<qint64, int> TextMessageWindow::commentCounts(qsizetype count) const
{
    // An empty map, as the latest-messages window has, is returned at once with nothing to filter.
    if (count >= size() || m_commentCounts.isEmpty())
        return m_commentCounts;
    const TextMessageSet kept = textMessages(count);
    QMap<qint64, int> keptCounts;
    for (const TextMessage &textMessage : kept) {
        const auto it = m_commentCounts.constFind(textMessage.textMessageId());
        if (it != m_commentCounts.cend())
            keptCounts.insert(it.key(), it.value());
    }
    return keptCounts;
}

} // namespace network_message_processor_impl
