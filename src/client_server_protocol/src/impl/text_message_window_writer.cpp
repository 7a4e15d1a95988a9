/*
 * Builds the byte payloads for a window of text messages within a fixed byte budget.
 * writeWithinBudget clamps the budget to int range, packs as many leading messages as fit, and
 * warns about the rest. window() serialises attachments and comment counts first and gives the
 * messages whatever budget remains. When messages are cut, it rebuilds attachments and comment
 * counts so they cover only the messages that were written.
 */
#include "client_server_protocol/src/impl/text_message_window_writer.h"

#include "client_server_protocol/src/impl/attachment_serializer.h"
#include "client_server_protocol/src/impl/comment_count_map_codec.h"
#include "client_server_protocol/src/impl/text_message_serializer.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <limits>

namespace client_server_protocol_impl {

namespace text_message_window_writer {

// The set within the budget; *writtenCount receives the number written.
QByteArray writeWithinBudget(const TextMessageSet &textMessages, qint64 byteBudget, int *writtenCount)
{
    // The clamp keeps a large budget from wrapping when narrowed to int. It also pins any negative
    // budget to -1. For example, a budget of -500 becomes -1, which admits no message.
    const int budget = int(std::clamp<qint64>(byteBudget, -1, std::numeric_limits<int>::max()));
    const QByteArray bytes = client_server_protocol::TextMessageSerializer::toByteArray(textMessages, budget,
                                                                                        writtenCount);
    // The count is read without a null check, so every caller must pass a valid pointer. The
    // difference is the number of messages that did not fit.
    const qsizetype leftOut = textMessages.size() - *writtenCount;
    if (leftOut > 0)
        qWarning() << leftOut << "TextMessages were not serialized due to buffer overflow.";
    return bytes;
}

} // namespace text_message_window_writer

QByteArray TextMessageWindowWriter::textMessages(const TextMessageSet &textMessages, int byteBudget)
{
    // The count is needed only for writeWithinBudget's warning, so it is discarded here.
    int writtenCount = 0;
    return text_message_window_writer::writeWithinBudget(textMessages, byteBudget, &writtenCount);
}

TextMessageWindowWriter::Window TextMessageWindowWriter::window(const TextMessageSet &textMessages,
                                                                const AttachmentSet &attachments,
                                                                const QMap<qint64, int> *commentCounts)
{
    Window window;
    window.attachments = client_server_protocol::AttachmentSerializer::toByteArray(attachments);
    if (commentCounts)
        window.commentCounts = CommentCountMapCodec::toByteArray(*commentCounts);
    // The message budget is what attachments and counts leave over. If they alone exceed
    // kByteBudget, the result is negative and no message is written.
    const qint64 budget = qint64(kByteBudget) - window.attachments.size() - window.commentCounts.size();
    int writtenCount = 0;
    window.textMessages = text_message_window_writer::writeWithinBudget(textMessages, budget, &writtenCount);
    // When every message fits, the first-pass attachments and counts are kept as they are.
    if (writtenCount == textMessages.size())
        return window;

    // The ids of the written prefix, taken by position, decide which attachments and comment
    // counts stay.
    FlatSet<qint64> keptIds;
    for (qsizetype i = 0; i < writtenCount; ++i)
        keptIds.insert(textMessages.at(i).textMessageId());
    AttachmentSet keptAttachments;
    // An attachment is kept only when its text message was written, so the window never carries
    // attachments for messages it lacks.
    for (const Attachment &attachment : attachments) {
        if (keptIds.contains(attachment.textMessageId()))
            keptAttachments.insert(attachment);
    }
    window.attachments = client_server_protocol::AttachmentSerializer::toByteArray(keptAttachments);
    // A null commentCounts pointer leaves the field empty on both passes. Otherwise the counts are
    // filtered by key against the kept ids.
    if (commentCounts) {
        QMap<qint64, int> keptCounts;
        for (auto it = commentCounts->cbegin(); it != commentCounts->cend(); ++it) {
            if (keptIds.contains(it.key()))
                keptCounts.insert(it.key(), it.value());
        }
        window.commentCounts = CommentCountMapCodec::toByteArray(keptCounts);
    }
    return window;
}

} // namespace client_server_protocol_impl
