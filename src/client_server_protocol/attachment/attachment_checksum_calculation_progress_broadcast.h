#pragma once

#include "client_server_protocol/attachment/attachment_progress_message.h"

namespace client_server_protocol {

// A client's progress in hashing a file before its upload. The server relays
// the message it read, unchanged, to every connection of the room's members,
// the sender's own included.
class AttachmentChecksumCalculationProgressBroadcast
    : public AttachmentProgressMessage<AttachmentChecksumCalculationProgressBroadcast,
                                       NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast>
{
public:
    using AttachmentProgressMessage::AttachmentProgressMessage;
};

} // namespace client_server_protocol
