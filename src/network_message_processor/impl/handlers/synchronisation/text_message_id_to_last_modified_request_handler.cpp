/*
 * Returns the last-modified times of one room's text messages within an id range.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/synchronisation/text_message_id_to_last_modified_response.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"

namespace network_message_processor_impl {

// Answers the last-modified time of every message of a room within an id
// range.
client_server_protocol::Response *TextMessageIdToLastModifiedRequestHandler::handle()
{
    // The map is read at once on the handler's thread; a room with no messages in the range gives
    // an empty map.
    const EntityIdToLastModifiedMap map = server()->engine()->textMessageEngine()->textMessageIdToLastModifiedMap(
        m_request.roomId(), m_request.textMessageIdRange());
    // Room and range are echoed, so the client can pair the map with the range it asked for.
    return new client_server_protocol::TextMessageIdToLastModifiedResponse(m_request.requestId(), m_request.roomId(),
                                                                           m_request.textMessageIdRange(), map);
}

} // namespace network_message_processor_impl
