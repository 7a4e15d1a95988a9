/*
 * Fills in the hooks of TextMessageWindowRequestHandler for a page of a room's main thread or of
 * one discussion. The messages are selected either off the main thread through the storage's
 * window reader or on it through the text message engine. completeWindow then adds each message's
 * comment count from the room's discussion chart and the messages' attachments. The request's
 * direction picks both the selection call and the window end that lies next to the boundary, which
 * is the end a frame-fitted answer keeps when cut.
 */
#include "network_message_processor/impl/handlers/text_message/text_messages_in_room_request_handler.h"

#include "client_server_protocol/text_message/text_messages_in_room_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/text_message/text_message_attachments.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/text_message_window_reader.h"
#include "persistent_data_entities/discussion_chart/discussion_chart.h"

namespace network_message_processor_impl {

// Runs on the read pool's threads, so it touches only m_request and the reader. It passes the same
// arguments and budget as window(), so a pool read and a main-thread read select the same page.
TextMessageSet TextMessagesInRoomRequestHandler::readTextMessages(const TextMessageWindowReader &reader,
                                                                  TextMessageWindowBudget budget) const
{
    // Any direction other than Next is answered as a Previous page.
    if (m_request.direction() == client_server_protocol::TextMessagesInRoomRequest::Next)
        return reader.selectNextTextMessagesInRoom(m_request.roomId(), m_request.parentTextMessageId(),
                                                   m_request.boundaryTextMessageId(), m_request.maxTextMessagesLimit(),
                                                   budget);
    return reader.selectPreviousTextMessagesInRoom(m_request.roomId(), m_request.parentTextMessageId(),
                                                   m_request.boundaryTextMessageId(), m_request.maxTextMessagesLimit(),
                                                   budget);
}

TextMessageWindow TextMessagesInRoomRequestHandler::completeWindow(const TextMessageSet &textMessages)
{
    Engine *engine = server()->engine();
    // The chart is fetched once per window, not once per message.
    const DiscussionChart discussions = engine->textMessageEngine()->discussionChartByRoomId(m_request.roomId());
    QMap<qint64, int> commentCounts;
    // A message's comment count is the number of child ids the chart lists for it. QMap::insert
    // keeps one entry per id, so a duplicated id yields a single entry.
    for (const TextMessage &textMessage : textMessages) {
        commentCounts.insert(textMessage.textMessageId(),
                             int(discussions.childTextMessageIds(textMessage.textMessageId()).values().size()));
    }
    // A Next page lies past the boundary, so its lowest ids are nearest it. For example, boundary
    // 100 with messages 101 to 120: a cut answer keeps 101 onward and drops the highest. A
    // Previous page keeps its highest ids instead.
    const bool isNext = m_request.direction() == client_server_protocol::TextMessagesInRoomRequest::Next;
    return TextMessageWindow(textMessages, attachmentsOfTextMessages(engine->attachmentEngine(), textMessages),
                             commentCounts,
                             isNext ? TextMessageWindow::NearEnd::LowestIds : TextMessageWindow::NearEnd::HighestIds);
}

// The main-thread path, used when there is no reader or after the pool reads run out. It makes the
// same selection as readTextMessages and completes it the same way.
TextMessageWindow TextMessagesInRoomRequestHandler::window()
{
    TextMessageEngine *textMessageEngine = server()->engine()->textMessageEngine();
    const bool isNext = m_request.direction() == client_server_protocol::TextMessagesInRoomRequest::Next;
    return completeWindow(
        isNext ? textMessageEngine->selectNextTextMessagesInRoom(m_request.roomId(), m_request.parentTextMessageId(),
                                                                 m_request.boundaryTextMessageId(),
                                                                 m_request.maxTextMessagesLimit(), windowBudget())
               : textMessageEngine->selectPreviousTextMessagesInRoom(
                   m_request.roomId(), m_request.parentTextMessageId(), m_request.boundaryTextMessageId(),
                   m_request.maxTextMessagesLimit(), windowBudget()));
}

// Also called on pool threads while an answer is measured, so it uses only the request and the
// window. Passing recordMemo lets the response reuse byte forms already made for this window.
client_server_protocol::Response *TextMessagesInRoomRequestHandler::createResponse(const TextMessageWindow &window,
                                                                                   qsizetype count) const
{
    return new client_server_protocol::TextMessagesInRoomResponse(
        m_request.requestId(), m_request.roomId(), m_request.parentTextMessageId(), window.textMessages(count),
        window.attachments(count), window.commentCounts(count), window.recordMemo());
}

} // namespace network_message_processor_impl
