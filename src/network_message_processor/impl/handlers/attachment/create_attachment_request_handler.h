#pragma once

#include "client_server_protocol/attachment/create_attachment_request.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

class Engine;

namespace network_message_processor_impl {

// Creates an attachment record (state Initial, no checksum) for a text message,
// or for the requester's last message in the room when the id is -1. A
// missing message or a refused creation answers a null attachment.
class CreateAttachmentRequestHandler : public TypedRequestHandler<client_server_protocol::CreateAttachmentRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Sending files with one's own new message, or adding to a message, which
    // needs the right to change it.
    static Permission checkPermission(const client_server_protocol::CreateAttachmentRequest &request,
                                      qint64 userId, Engine *engine);

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
