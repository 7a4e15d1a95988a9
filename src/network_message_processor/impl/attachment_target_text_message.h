#pragma once

#include "persistent_data_entities/text_message/text_message.h"

#include <QtCore/QtGlobal>

class Engine;

namespace client_server_protocol {
class CreateAttachmentRequest;
}

namespace network_message_processor_impl {

// The text message a new attachment goes to: for the text message id -1 the
// requester's own last message in the request's room, else the message with
// that id; null when there is none. The permission check and the handler
// both ask here, so that the message that is checked is the one that gets
// the file.
TextMessage attachmentTargetTextMessage(const client_server_protocol::CreateAttachmentRequest &request,
                                        qint64 requesterUserId, Engine *engine);

} // namespace network_message_processor_impl
