#pragma once

#include "client_server_protocol/attachment/attachment_record_event.h"

namespace client_server_protocol {

// An attachment record was created; sent to every connection of the room's
// members.
class AttachmentCreatedEvent
    : public AttachmentRecordEvent<AttachmentCreatedEvent, NetworkMessageType::AttachmentCreatedEvent>
{
public:
    using AttachmentRecordEvent::AttachmentRecordEvent;
};

} // namespace client_server_protocol
