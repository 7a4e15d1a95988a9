#include "network_message_processor/impl/handlers/text_message/text_messages_request_handler.h"

#include "client_server_protocol/impl/text_message_window_writer.h"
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
    // The answer carries what fits its byte budget, the lowest ids first; the
    // client asks again for the rest. Nothing beyond it (and one message) is read.
    return new client_server_protocol::TextMessagesResponse(
        m_request.requestId(),
        server()->engine()->textMessageEngine()->selectTextMessagesByTextMessageIdsForUser(
            m_request.textMessageIds(), userId(), client_server_protocol_impl::TextMessageWindowWriter::kByteBudget));
}

} // namespace network_message_processor_impl
