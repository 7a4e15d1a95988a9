#include "network_message_processor/src/impl/handlers/create_text_message_request_handler.h"

#include "engine/src/engine.h"
#include "engine/src/text_message_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/text_message/text_message_properties.h"

namespace network_message_processor_impl {

client_server_protocol::Response *CreateTextMessageRequestHandler::handle()
{
    // No properties at all (as web clients send) means the defaults; reading an
    // empty map would report every absent field as an unexpected value.
    const TextMessageProperties properties = m_request.properties().isEmpty()
                                                 ? TextMessageProperties()
                                                 : TextMessageProperties::fromByteArray(m_request.properties());
    const qint64 textMessageId = server()->engine()->textMessageEngine()->createNewTextMessage(
        userId(), m_request.roomId(), m_request.parentTextMessageId(), m_request.textMessageType(),
        m_request.textMarkupType(), m_request.text(), properties);
    return new client_server_protocol::CreateTextMessageResponse(m_request.requestId(), textMessageId);
}

} // namespace network_message_processor_impl
