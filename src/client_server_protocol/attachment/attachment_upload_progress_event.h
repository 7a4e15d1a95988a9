#pragma once

#include "client_server_protocol/attachment/attachment_progress_message.h"

namespace client_server_protocol {

// The server's progress with an attachment's file: the bytes stored while
// chunks arrive, then the bytes hashed while it verifies the checksum. Sent to
// every connection of the room's members.
class AttachmentUploadProgressEvent
    : public AttachmentProgressMessage<AttachmentUploadProgressEvent,
                                       NetworkMessageType::AttachmentUploadProgressEvent>
{
public:
    using AttachmentProgressMessage::AttachmentProgressMessage;
};

} // namespace client_server_protocol
