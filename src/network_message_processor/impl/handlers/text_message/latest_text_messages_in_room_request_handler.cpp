/*
 * Supplies the room-wide window of newest text messages to the window request handler base, which
 * drives it through these overrides: reading, completing with attachments, and building the
 * response. readTextMessages reads through the reader it is given, while window goes through the
 * text message engine. Both pass the same room, lower id bound, limit and budget.
 */
#include "network_message_processor/impl/handlers/text_message/latest_text_messages_in_room_request_handler.h"

#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/text_message/text_message_attachments.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/text_message_window_reader.h"

namespace network_message_processor_impl {

TextMessageSet LatestTextMessagesInRoomRequestHandler::readTextMessages(const TextMessageWindowReader &reader,
                                                                        TextMessageWindowBudget budget) const
{
    return reader.selectLatestTextMessagesInRoom(m_request.roomId(), m_request.greaterThanTextMessageId(),
                                                 m_request.maxTextMessagesLimit(), budget);
}

// Attachments are looked up one message at a time through the attachment engine; the comment count
// map is left empty, because this response does not carry counts.
TextMessageWindow LatestTextMessagesInRoomRequestHandler::completeWindow(const TextMessageSet &textMessages)
{
    // The newest messages are the ones asked for: a cut leaves out the oldest.
    return TextMessageWindow(textMessages,
                             attachmentsOfTextMessages(server()->engine()->attachmentEngine(), textMessages),
                             QMap<qint64, int>(), TextMessageWindow::NearEnd::HighestIds);
}

TextMessageWindow LatestTextMessagesInRoomRequestHandler::window()
{
    return completeWindow(server()->engine()->textMessageEngine()->selectLatestTextMessagesInRoom(
        m_request.roomId(), m_request.greaterThanTextMessageId(), m_request.maxTextMessagesLimit(), windowBudget()));
}

// count is how many of the window's messages fit in the answer; with HighestIds the newest count
// messages are kept, and their attachments are cut to the same id range. The window's record memo
// is passed along with them.
client_server_protocol::Response *LatestTextMessagesInRoomRequestHandler::createResponse(const TextMessageWindow &window,
                                                                                         qsizetype count) const
{
    return new client_server_protocol::LatestTextMessagesInRoomResponse(
        m_request.requestId(), m_request.roomId(), window.textMessages(count), window.attachments(count),
        window.recordMemo());
}

} // namespace network_message_processor_impl
