#pragma once

#include "client_server_protocol/text_message/set_text_message_user_reaction_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"
#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

class Engine;

namespace network_message_processor_impl {

// Sets, replaces or withdraws the requester's reaction to a text message.
// A reaction is no news to the readers: the read marks stay.
class SetTextMessageUserReactionRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::SetTextMessageUserReactionRequest, client_server_protocol::SetTextMessageUserReactionResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

    // A reaction needs the right to read the message's room.
    static Permission checkPermission(const client_server_protocol::SetTextMessageUserReactionRequest &request,
                                      qint64 userId, Engine *engine);

protected:
    void applyChange(TextMessage *textMessage, qint64 now) override;
    bool keepsReadMarks() const override { return true; }
};

} // namespace network_message_processor_impl
