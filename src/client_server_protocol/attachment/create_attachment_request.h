#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CREATE_ATTACHMENT_REQUEST_FIELDS(F) \
    F(roomId, Int64)                                               \
    F(textMessageId, Int64)                                        \
    F(fileName, String)                                            \
    F(fileSize, Int64)

namespace client_server_protocol {

// Attaches a new file record to a text message. Answered by
// CreateAttachmentResponse. The web API builds it in-process with request id 0.
//
// Arguments: Int32 request id, Int64 room id, Int64 text message id, String
// file name, Int64 file size. A text message id of -1 stands for the
// requesting user's latest text message in the room; the room id is used only
// then.
class CreateAttachmentRequest : public Request
{
    // The text lists the message before the room.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreateAttachmentRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_CREATE_ATTACHMENT_REQUEST_FIELDS)
};

} // namespace client_server_protocol
