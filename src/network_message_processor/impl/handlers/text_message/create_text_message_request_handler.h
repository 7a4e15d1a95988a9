#pragma once

#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

class Engine;

namespace network_message_processor_impl {

// Posts a text message as the requester and answers its new id.
class CreateTextMessageRequestHandler : public TypedRequestHandler<client_server_protocol::CreateTextMessageRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Writing in the room; a message without text carries attachments, so
    // sending files there must be allowed as well.
    static Permission checkPermission(const client_server_protocol::CreateTextMessageRequest &request,
                                      qint64 userId, Engine *engine);

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
