#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/attachment/attachment_state.h"

#define CLIENT_SERVER_PROTOCOL_UPDATE_ATTACHMENT_STATE_REQUEST_FIELDS(F) \
    F(attachmentId, Int64)                                               \
    F(attachmentState, Enum8<AttachmentState, AttachmentState::Initial>)

namespace client_server_protocol {

// Sets the state of an attachment that is not yet ready for download.
// Answered by UpdateAttachmentStateResponse.
//
// Arguments: Int32 request id, Int64 attachment id, Int8 state.
class UpdateAttachmentStateRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UpdateAttachmentStateRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_UPDATE_ATTACHMENT_STATE_REQUEST_FIELDS)
};

class UpdateAttachmentStateResponse
    : public FieldlessResponse<UpdateAttachmentStateResponse, NetworkMessageType::UpdateAttachmentStateResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
