/*
 * Builds sample text messages, attachments, id maps, pages and checksum maps, and from them two
 * lists of the twenty synchronisation message classes: one with every field filled and one of
 * default-constructed instances. The helpers build on each other. The sets come from the
 * single-entity builders, the pages come from the id map, and filledMessages passes all of these
 * into the message constructors. In the filled list each response follows its request and reuses
 * that request's id, room and range. Every call builds new objects, so a test may change what it
 * gets.
 */
#pragma once

#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/attachment/attachments_response.h"
#include "client_server_protocol/synchronisation/attachment_id_to_last_modified_request.h"
#include "client_server_protocol/synchronisation/attachment_id_to_last_modified_response.h"
#include "client_server_protocol/synchronisation/attachment_pages_request.h"
#include "client_server_protocol/synchronisation/attachment_pages_response.h"
#include "client_server_protocol/synchronisation/attachment_summary_checksums_request.h"
#include "client_server_protocol/synchronisation/attachment_summary_checksums_response.h"
#include "client_server_protocol/synchronisation/text_message_id_to_last_modified_request.h"
#include "client_server_protocol/synchronisation/text_message_id_to_last_modified_response.h"
#include "client_server_protocol/synchronisation/text_message_pages_request.h"
#include "client_server_protocol/synchronisation/text_message_pages_response.h"
#include "client_server_protocol/synchronisation/text_message_summary_checksums_request.h"
#include "client_server_protocol/synchronisation/text_message_summary_checksums_response.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"
#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "client_server_protocol/text_message/text_messages_request.h"
#include "client_server_protocol/text_message/text_messages_response.h"

#include <QtCore/QList>
#include <QtCore/QMap>

#include <memory>

// Samples of the text message and attachment synchronisation messages, for
// the lists of network_message_samples.h.
namespace sync_message_samples {

// The text defaults to a short word; the budget test passes its own text to control the serialized
// size. The last constructor argument adds the id to a fixed number, so two messages built here
// differ there as well as in the id.
inline TextMessage sampleTextMessage(qint64 textMessageId, const QString &text = QStringLiteral("hello"))
{
    return TextMessage(textMessageId, 12, 3, 0, TextMessageType::Regular, TextMarkupType::TextPlain, text,
                       TextMessageProperties(), 1700000000000, 1700000000000 + textMessageId);
}

// Every attachment built here has the same name, state and 20-byte fill, and differs only in the
// two ids passed in.
inline Attachment sampleAttachment(qint64 attachmentId, qint64 textMessageId)
{
    return Attachment(attachmentId, textMessageId, 3, AttachmentState::ReadyForDownloadFromServerToClient,
                      QStringLiteral("a.txt"), 10, QByteArray(20, '\x5a'), AttachmentProperties(), 1700000000000,
                      1700000000001);
}

// The ids are given as 7, 5, 9, out of order; the tests expect a size of 3 after reading this set
// back.
inline TextMessageSet sampleTextMessages()
{
    return TextMessageSet({sampleTextMessage(7), sampleTextMessage(5), sampleTextMessage(9)});
}

// Attachment 41 belongs to text message 5 and attachment 42 to message 9, both ids from
// sampleTextMessages.
inline AttachmentSet sampleAttachments()
{
    return AttachmentSet({sampleAttachment(41, 5), sampleAttachment(42, 9)});
}

inline EntityIdToLastModifiedMap sampleMap()
{
    // Ids 5, 7 and 9 match the ids of sampleTextMessages and fall inside the range 5..9 used by
    // the text message id-to-last-modified samples.
    return EntityIdToLastModifiedMap(QMap<qint64, qint64>{{5, 100}, {7, 200}, {9, 300}});
}

inline EntityPageList samplePages()
{
    // Built from sampleMap with 2 as the page argument. The tests compare against its toString
    // rather than a fixed string, so they follow whatever the factory produces.
    return EntityPageList::fromEntityIdToLastModifiedMap(sampleMap(), 2);
}

inline QMap<qint64, QByteArray> sampleChecksums()
{
    // Two keys whose 20-byte values have different fills, so a test can tell them apart in hex.
    return {{3, QByteArray(20, '\x01')}, {8, QByteArray(20, '\x02')}};
}

inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    // Each response sits right after its request and shares its request id. The FlatSet ids are
    // given unsorted, so that writing sorts them.
    return {
        std::make_shared<TextMessageSummaryChecksumsRequest>(55, 50),
        std::make_shared<TextMessageSummaryChecksumsResponse>(55, sampleChecksums()),
        std::make_shared<TextMessagePagesRequest>(57, 3, 50),
        std::make_shared<TextMessagePagesResponse>(57, 3, samplePages()),
        std::make_shared<TextMessageIdToLastModifiedRequest>(59, 3, EntityIdRange(5, 9)),
        std::make_shared<TextMessageIdToLastModifiedResponse>(59, 3, EntityIdRange(5, 9), sampleMap()),
        std::make_shared<TextMessagesRequest>(120, FlatSet<qint64>{9, 5, 7}),
        std::make_shared<TextMessagesResponse>(120, sampleTextMessages()),
        std::make_shared<LatestTextMessagesInRoomRequest>(167, 3, 4, 100),
        std::make_shared<LatestTextMessagesInRoomResponse>(167, 3, sampleTextMessages(), sampleAttachments()),
        std::make_shared<TextMessagesInRoomRequest>(376, 3, 0, 9, 20, TextMessagesInRoomRequest::Next),
        std::make_shared<TextMessagesInRoomResponse>(376, 3, 0, sampleTextMessages(), sampleAttachments(),
                                                     QMap<qint64, int>{{5, 2}, {7, 0}, {9, 1}}),
        std::make_shared<AttachmentSummaryChecksumsRequest>(61, 50),
        std::make_shared<AttachmentSummaryChecksumsResponse>(61, sampleChecksums()),
        std::make_shared<AttachmentPagesRequest>(63, 3, 50),
        std::make_shared<AttachmentPagesResponse>(63, 3, samplePages()),
        std::make_shared<AttachmentIdToLastModifiedRequest>(65, 3, EntityIdRange(41, 42)),
        std::make_shared<AttachmentIdToLastModifiedResponse>(65, 3, EntityIdRange(41, 42), sampleMap()),
        std::make_shared<AttachmentsRequest>(114, FlatSet<qint64>{42, 41}),
        std::make_shared<AttachmentsResponse>(114, sampleAttachments()),
    };
}

inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    // The same twenty classes in the same order as filledMessages, each default-constructed.
    // RoundTrips expects these to report isNull and compares only their clones.
    return {
        std::make_shared<TextMessageSummaryChecksumsRequest>(),
        std::make_shared<TextMessageSummaryChecksumsResponse>(),
        std::make_shared<TextMessagePagesRequest>(),
        std::make_shared<TextMessagePagesResponse>(),
        std::make_shared<TextMessageIdToLastModifiedRequest>(),
        std::make_shared<TextMessageIdToLastModifiedResponse>(),
        std::make_shared<TextMessagesRequest>(),
        std::make_shared<TextMessagesResponse>(),
        std::make_shared<LatestTextMessagesInRoomRequest>(),
        std::make_shared<LatestTextMessagesInRoomResponse>(),
        std::make_shared<TextMessagesInRoomRequest>(),
        std::make_shared<TextMessagesInRoomResponse>(),
        std::make_shared<AttachmentSummaryChecksumsRequest>(),
        std::make_shared<AttachmentSummaryChecksumsResponse>(),
        std::make_shared<AttachmentPagesRequest>(),
        std::make_shared<AttachmentPagesResponse>(),
        std::make_shared<AttachmentIdToLastModifiedRequest>(),
        std::make_shared<AttachmentIdToLastModifiedResponse>(),
        std::make_shared<AttachmentsRequest>(),
        std::make_shared<AttachmentsResponse>(),
    };
}

} // namespace sync_message_samples
