#pragma once

#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/text_message/text_message_set.h"

class AttachmentEngine;

namespace network_message_processor_impl {

// The attachments of every message of the set, in the set's order, as one set.
AttachmentSet attachmentsOfTextMessages(AttachmentEngine *attachmentEngine, const TextMessageSet &textMessages);

} // namespace network_message_processor_impl
