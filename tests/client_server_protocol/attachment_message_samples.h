/*
 * Supplies shared test data for the attachment messages: one fixed Attachment record, a list
 * holding one filled instance of each of 27 attachment message classes, and a list holding
 * default-constructed instances of the same classes in the same order. The filled messages reuse
 * the record, one shared error and the attachment id 41. Paired requests and responses share a
 * request id, so they can be matched up. Each function builds fresh objects on every call, and all
 * are inline so several test files can include the header.
 */
#pragma once

#include "client_server_protocol/attachment/append_attachment_chunk_request.h"
#include "client_server_protocol/attachment/append_attachment_chunk_response.h"
#include "client_server_protocol/attachment/attachment_checksum_calculation_progress_broadcast.h"
#include "client_server_protocol/attachment/attachment_chunk_request.h"
#include "client_server_protocol/attachment/attachment_chunk_response.h"
#include "client_server_protocol/attachment/attachment_created_event.h"
#include "client_server_protocol/attachment/attachment_deleted_event.h"
#include "client_server_protocol/attachment/attachment_file_info_request.h"
#include "client_server_protocol/attachment/attachment_file_info_response.h"
#include "client_server_protocol/attachment/attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/attachment_thumbnail_response.h"
#include "client_server_protocol/attachment/attachment_updated_event.h"
#include "client_server_protocol/attachment/attachment_upload_progress_event.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/attachment/create_attachment_response.h"
#include "client_server_protocol/attachment/delete_attachment_request.h"
#include "client_server_protocol/attachment/move_attachment_to_another_text_message_request.h"
#include "client_server_protocol/attachment/rename_attachment_request.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/attachment/set_attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/update_attachment_state_request.h"

#include <QtCore/QList>

#include <memory>

// Samples of the attachment record, transfer and progress messages, for the
// lists of network_message_samples.h.
namespace attachment_message_samples {

// Builds the same record on every call, so byte and text forms taken from separate calls compare
// equal; the file name and the size 2048 match those of the sample CreateAttachmentRequest, and
// the leading 41 is the number the messages below pass as their attachment id.
inline Attachment sampleAttachment()
{
    AttachmentProperties properties;
    return Attachment(41, 7, 3, AttachmentState::ReadyForDownloadFromServerToClient, QStringLiteral("plan.pdf"),
                      2048, QByteArray(20, '\x5a'), properties, 1700000000000, 1700000000500);
}

// Returns shared pointers to the base class so this list can be joined with nullMessages and
// walked in one loop through the virtual clone, toArgs and toString.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> filledMessages()
{
    using namespace client_server_protocol;
    // One error with a code and text, given to most responses so their round trips carry a
    // non-default error; the move response takes a default ResponseError instead, which covers the
    // no-error form.
    const ResponseError error(ResponseErrorCode::CommonError, QStringLiteral("Cannot read attachment chunk"));
    // Responses follow their requests and reuse the request's id, such as 112 for the create pair;
    // the chunk pairs also agree: the append carries 3000 bytes and its answer reports
    // ChunkDataTooLongError, and the chunk request asks for 512 bytes at offset 1024, which its
    // response returns.
    return {
        std::make_shared<CreateAttachmentRequest>(112, 3, -1, QStringLiteral("plan.pdf"), 2048),
        std::make_shared<CreateAttachmentResponse>(112, sampleAttachment()),
        std::make_shared<RenameAttachmentRequest>(190, 41, QStringLiteral("plan-v2.pdf")),
        std::make_shared<RenameAttachmentResponse>(190, error),
        std::make_shared<DeleteAttachmentRequest>(192, 41),
        std::make_shared<DeleteAttachmentResponse>(192, error),
        std::make_shared<MoveAttachmentToAnotherTextMessageRequest>(374, 41, 8),
        std::make_shared<MoveAttachmentToAnotherTextMessageResponse>(374, ResponseError()),
        std::make_shared<UpdateAttachmentStateRequest>(74, 41, AttachmentState::ChecksumCalculationOnClientSideInProgress),
        std::make_shared<UpdateAttachmentStateResponse>(74, error),
        std::make_shared<SetAttachmentFileChecksumRequest>(266, 41, QByteArray(20, '\x0f')),
        std::make_shared<SetAttachmentFileChecksumResponse>(266, error),
        std::make_shared<AttachmentCreatedEvent>(sampleAttachment()),
        std::make_shared<AttachmentUpdatedEvent>(sampleAttachment()),
        std::make_shared<AttachmentDeletedEvent>(41),
        std::make_shared<AppendAttachmentChunkRequest>(39, 41, 1024, QByteArray(3000, '\x01')),
        std::make_shared<AppendAttachmentChunkResponse>(39, 41, AppendAttachmentChunkError::ChunkDataTooLongError),
        std::make_shared<AttachmentUploadProgressEvent>(41, 1024),
        std::make_shared<AttachmentChunkRequest>(42, 41, 1024, 512),
        std::make_shared<AttachmentChunkResponse>(42, error, 41, 1024, QByteArray(512, '\x02')),
        std::make_shared<AttachmentChecksumCalculationProgressBroadcast>(41, 4096),
        std::make_shared<AttachmentFileInfoRequest>(76, 41),
        std::make_shared<AttachmentFileInfoResponse>(76, 41, true, 1024),
        std::make_shared<AttachmentThumbnailRequest>(110, 41),
        std::make_shared<AttachmentThumbnailResponse>(110, error, 41, QByteArray(600, '\x03')),
        std::make_shared<SetAttachmentThumbnailRequest>(137, 41, QByteArray(600, '\x04')),
        std::make_shared<SetAttachmentThumbnailResponse>(137, error),
    };
}

// Default-constructed counterparts of filledMessages, in the same order; the round-trip test
// clones these and compares their argument lists, but skips decoding them from bytes.
inline QList<std::shared_ptr<client_server_protocol::NetworkMessage>> nullMessages()
{
    using namespace client_server_protocol;
    return {
        std::make_shared<CreateAttachmentRequest>(),
        std::make_shared<CreateAttachmentResponse>(),
        std::make_shared<RenameAttachmentRequest>(),
        std::make_shared<RenameAttachmentResponse>(),
        std::make_shared<DeleteAttachmentRequest>(),
        std::make_shared<DeleteAttachmentResponse>(),
        std::make_shared<MoveAttachmentToAnotherTextMessageRequest>(),
        std::make_shared<MoveAttachmentToAnotherTextMessageResponse>(),
        std::make_shared<UpdateAttachmentStateRequest>(),
        std::make_shared<UpdateAttachmentStateResponse>(),
        std::make_shared<SetAttachmentFileChecksumRequest>(),
        std::make_shared<SetAttachmentFileChecksumResponse>(),
        std::make_shared<AttachmentCreatedEvent>(),
        std::make_shared<AttachmentUpdatedEvent>(),
        std::make_shared<AttachmentDeletedEvent>(),
        std::make_shared<AppendAttachmentChunkRequest>(),
        std::make_shared<AppendAttachmentChunkResponse>(),
        std::make_shared<AttachmentUploadProgressEvent>(),
        std::make_shared<AttachmentChunkRequest>(),
        std::make_shared<AttachmentChunkResponse>(),
        std::make_shared<AttachmentChecksumCalculationProgressBroadcast>(),
        std::make_shared<AttachmentFileInfoRequest>(),
        std::make_shared<AttachmentFileInfoResponse>(),
        std::make_shared<AttachmentThumbnailRequest>(),
        std::make_shared<AttachmentThumbnailResponse>(),
        std::make_shared<SetAttachmentThumbnailRequest>(),
        std::make_shared<SetAttachmentThumbnailResponse>(),
    };
}

} // namespace attachment_message_samples
