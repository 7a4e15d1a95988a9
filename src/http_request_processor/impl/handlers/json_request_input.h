#pragma once

#include "client_server_protocol/text_message/text_messages_in_room_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class HttpRequest;

namespace http_request_processor_impl {

// The id in a route path ("rooms/<id>/messages", "messages/<id>"): the second
// piece of the path below "/api/v1/", as a signed 64-bit decimal number. False
// for a path without one or a number beyond 64 bits.
bool jsonRequestPathId(const HttpRequest &request, qint64 *id);

// The text of a message to create from a request body: the "content" member of
// a JSON object, or "" when the member is missing or not a string or the body
// is an array. False, with *text untouched, when the body is not JSON at all
// (an empty body included), whatever its Content-Type says.
bool jsonRequestContentText(const QByteArray &body, QString *text);

// The "cursor" of the rooms and users lists: they list the ids above it.
// Absent or -1: from the start (0); a value that is not a number counts as 0.
qint64 jsonRequestListCursor(const HttpRequest &request);

// The paging of the message and comment routes, from the query parameters
// "cursor", "limit", "direction" and (messages only) "parent". Without
// parameters: the first page of top-level messages from the oldest.
// "backward" or "back" (exactly) go backward, from the newest when there is no
// cursor; a cursor or limit of -1 counts as absent; a value that is not a
// number counts as 0. A page lists at most kMaxPageCount messages whatever
// "limit" says (TextMessagesPageJson bounds its bytes too).
struct TextMessageQuery
{
    // A page is read and built whole in one answer on the main thread.
    static constexpr qint32 kMaxPageCount = 200;

    qint64 cursor = 0;
    // The most messages the page lists: "limit", at most kMaxPageCount.
    qint32 limit = kMaxPageCount;
    client_server_protocol::TextMessagesInRoomRequest::Direction direction =
        client_server_protocol::TextMessagesInRoomRequest::Next;
    qint64 parentTextMessageId = 0;

    static TextMessageQuery fromRequest(const HttpRequest &request, bool readsParent);

    // The limit to ask the room for: one message more than the page lists,
    // which tells whether the listing goes on.
    qint32 selectionLimit() const { return limit > 0 ? limit + 1 : limit; }
};

} // namespace http_request_processor_impl
