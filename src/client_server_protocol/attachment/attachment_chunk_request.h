#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_ATTACHMENT_CHUNK_REQUEST_FIELDS(F)             \
    F(attachmentId, Int64)                                                    \
    F(dataChunkOffset, Int64)                                                 \
    /* as the client sent it, no bound applied here; 0 in the null request */ \
    F(dataChunkLength, OptionalInt32Or<kDefaultDataChunkLength>)

namespace client_server_protocol {

// Asks for up to a number of bytes of an attachment's stored file from an
// offset on. Answered by AttachmentChunkResponse.
//
// Arguments: Int32 request id, Int64 attachment id, Int64 offset, Int32 most
// bytes wanted (optional on reading; always written).
class AttachmentChunkRequest : public Request
{
public:
    // What a request without the length asks for.
    static constexpr qint32 kDefaultDataChunkLength = 1024000;

    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(AttachmentChunkRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_ATTACHMENT_CHUNK_REQUEST_FIELDS)
};

} // namespace client_server_protocol
