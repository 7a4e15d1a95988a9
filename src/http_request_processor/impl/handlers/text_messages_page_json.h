#pragma once

#include "http_request_processor/impl/handlers/json_request_input.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

class TextMessage;

namespace client_server_protocol {
class TextMessagesInRoomResponse;
} // namespace client_server_protocol

namespace http_request_processor_impl {

// One page of the message and comment routes, cut from the messages the room
// gave for the query: from the end next to the cursor, at most query.limit
// messages and, after the first, no more than kMaxPageBytes of messages as
// the reply writes them (escaped UTF-8), nor more than the room's selection
// for a web page reads (text_message_window_limits::inProcessBudget(), which
// counts the texts escaped as the reply sends them). The selection asks for one
// message more than the page lists and includes the one that passes its
// byte budget, so whatever it gave beyond the page shows that the listing
// goes on.
class TextMessagesPageJson
{
public:
    // The bytes a page sends for its messages after the first.
    static constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;

    TextMessagesPageJson(const client_server_protocol::TextMessagesInRoomResponse &page, const TextMessageQuery &query);

    // The page's messages in ascending id, each with its ready attachments
    // and comment count: the comments only when listsComments, else the
    // top-level messages only.
    QJsonArray messages(bool listsComments) const;
    // Adds "nextCursor" to the reply when the listing goes on: the cursor
    // that asks for the next page in the same direction (the page's highest
    // id going forward, its lowest going backward). A page whose first
    // message alone passes the byte budget has it too, and the page after it
    // may be empty.
    void addNextCursor(QJsonObject *reply) const;
    // The bytes the listed messages take in the reply as it is sent.
    qint64 bytes() const { return m_bytes; }

private:
    // The depth of the "messages" array in the reply.
    static constexpr int kMessagesDepth = 1;

    // The bytes the message adds to the reply's "messages", written.
    qint64 writtenBytes(const TextMessage &textMessage) const;

    const client_server_protocol::TextMessagesInRoomResponse &m_page;
    // The listed messages: indexes [m_first, m_first + m_count) of the page's set.
    qsizetype m_first = 0;
    qsizetype m_count = 0;
    bool m_goesOn = false;
    qint64 m_nextCursor = 0;
    qint64 m_bytes = 0;
};

} // namespace http_request_processor_impl
