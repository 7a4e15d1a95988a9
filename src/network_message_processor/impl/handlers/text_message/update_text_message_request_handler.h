#pragma once

#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/text_message/update_text_message_response.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"
#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

class Engine;

namespace network_message_processor_impl {

// Edits a text message: type, markup, text and the client-editable
// properties (priority, issue fields, meeting time, replied-to message) are
// replaced; the stored reactions stay, whatever the request carries. Answers
// the message's id, or -1 with the not-found text.
class UpdateTextMessageRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::UpdateTextMessageRequest,
                                           client_server_protocol::UpdateTextMessageResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

    // Changing the message, and its type when the request changes that.
    static Permission checkPermission(const client_server_protocol::UpdateTextMessageRequest &request,
                                      qint64 userId, Engine *engine);

protected:
    void applyChange(TextMessage *textMessage, qint64 now) override;
    client_server_protocol::Response *createSuccessResponse(const TextMessage &textMessage) const override;
};

} // namespace network_message_processor_impl
