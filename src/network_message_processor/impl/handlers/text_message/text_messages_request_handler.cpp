#include "network_message_processor/impl/handlers/text_message/text_messages_request_handler.h"

#include "client_server_protocol/text_message/text_messages_response.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

void TextMessagesRequestHandler::start()
{
    client_server_protocol::Response *response = nullptr;
    if (!runEngineOperation([this, &response] { response = createResponse(); })) {
        delete response;
        answerStorageFailure();
        return;
    }
    finalize(response);
}

client_server_protocol::Response *TextMessagesRequestHandler::createResponse()
{
    return new client_server_protocol::TextMessagesResponse(
        m_request.requestId(),
        server()->engine()->textMessageEngine()->selectTextMessagesByTextMessageIdsForUser(m_request.textMessageIds(),
                                                                                           userId()));
}

} // namespace network_message_processor_impl
