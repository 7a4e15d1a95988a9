#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

#define CLIENT_SERVER_PROTOCOL_MOVE_ATTACHMENT_TO_ANOTHER_TEXT_MESSAGE_REQUEST_FIELDS(F) \
    F(attachmentIdToBeMoved, Int64)                                                      \
    F(textMessageIdToMoveInto, Int64)

namespace client_server_protocol {

// Moves an attachment to another text message. Answered by
// MoveAttachmentToAnotherTextMessageResponse, which the server always sends
// with NoError.
//
// Arguments: Int32 request id, Int64 attachment id, Int64 id of the text
// message that receives it.
class MoveAttachmentToAnotherTextMessageRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(MoveAttachmentToAnotherTextMessageRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_MOVE_ATTACHMENT_TO_ANOTHER_TEXT_MESSAGE_REQUEST_FIELDS)
};

class MoveAttachmentToAnotherTextMessageResponse
    : public FieldlessResponse<MoveAttachmentToAnotherTextMessageResponse,
                               NetworkMessageType::MoveAttachmentToAnotherTextMessageResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
