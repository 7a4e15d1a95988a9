#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

#define CLIENT_SERVER_PROTOCOL_RENAME_ATTACHMENT_REQUEST_FIELDS(F) \
    F(attachmentId, Int64)                                         \
    F(attachmentFileName, String)

namespace client_server_protocol {

// Gives an attachment a new file name. Answered by RenameAttachmentResponse.
//
// Arguments: Int32 request id, Int64 attachment id, String new file name.
class RenameAttachmentRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(RenameAttachmentRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_RENAME_ATTACHMENT_REQUEST_FIELDS)
};

class RenameAttachmentResponse
    : public FieldlessResponse<RenameAttachmentResponse, NetworkMessageType::RenameAttachmentResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
