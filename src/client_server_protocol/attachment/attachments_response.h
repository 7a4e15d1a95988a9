#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/attachment/attachment_set.h"

#define CLIENT_SERVER_PROTOCOL_ATTACHMENTS_RESPONSE_FIELDS(F)                                          \
    F(attachments, SerializedShownBySize<AttachmentSet, client_server_protocol::AttachmentSerializer>)

namespace client_server_protocol {

// Answers AttachmentsRequest with the attachment records found, all of them:
// records are small, so no budget applies. No error travels; the response
// read has NoError.
//
// Arguments: Int32 request id, ByteArray attachment set.
class AttachmentsResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AttachmentsResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_ATTACHMENTS_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
