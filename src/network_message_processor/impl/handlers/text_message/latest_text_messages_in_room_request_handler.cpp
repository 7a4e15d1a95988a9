#include "network_message_processor/impl/handlers/text_message/latest_text_messages_in_room_request_handler.h"

#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/text_message/text_message_attachments.h"

namespace network_message_processor_impl {

TextMessageWindow LatestTextMessagesInRoomRequestHandler::window()
{
    Engine *engine = server()->engine();
    const TextMessageSet textMessages = engine->textMessageEngine()->selectLatestTextMessagesInRoom(
        m_request.roomId(), m_request.greaterThanTextMessageId(), m_request.maxTextMessagesLimit(), windowByteBudget());
    // The newest messages are the ones asked for: a cut leaves out the oldest.
    return TextMessageWindow(textMessages, attachmentsOfTextMessages(engine->attachmentEngine(), textMessages),
                             QMap<qint64, int>(), TextMessageWindow::NearEnd::HighestIds);
}

client_server_protocol::Response *LatestTextMessagesInRoomRequestHandler::createResponse(const TextMessageWindow &window,
                                                                                         qsizetype count) const
{
    return new client_server_protocol::LatestTextMessagesInRoomResponse(
        m_request.requestId(), m_request.roomId(), window.textMessages(count), window.attachments(count),
        window.recordMemo());
}

} // namespace network_message_processor_impl
