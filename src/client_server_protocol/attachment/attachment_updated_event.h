#pragma once

#include "client_server_protocol/attachment/attachment_record_event.h"

namespace client_server_protocol {

// An attachment record changed; carries the record after the change and is
// sent to every connection of the room's members.
class AttachmentUpdatedEvent
    : public AttachmentRecordEvent<AttachmentUpdatedEvent, NetworkMessageType::AttachmentUpdatedEvent>
{
public:
    using AttachmentRecordEvent::AttachmentRecordEvent;
};

} // namespace client_server_protocol
