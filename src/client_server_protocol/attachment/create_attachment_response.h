#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/attachment/attachment.h"

#define CLIENT_SERVER_PROTOCOL_CREATE_ATTACHMENT_RESPONSE_FIELDS(F)                                    \
    /* empty bytes give the null record */                                                             \
    F(attachment, SerializedShownByToString<Attachment, client_server_protocol::AttachmentSerializer>)

namespace client_server_protocol {

// Answers CreateAttachmentRequest with the new record; the null record tells
// the client that nothing was created. Never carries an error.
//
// Arguments: Int32 request id, ByteArray error (always the empty bytes of
// NoError; kept so that the record sits where other responses carry theirs),
// ByteArray the record in AttachmentSerializer form.
class CreateAttachmentResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreateAttachmentResponse, ResponseWithErrorNotRead,
                                          CLIENT_SERVER_PROTOCOL_CREATE_ATTACHMENT_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
