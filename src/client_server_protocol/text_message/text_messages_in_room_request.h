#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"

namespace client_server_protocol {

// Asks for up to a limit of text messages of a room on one side of a boundary
// message (the boundary excluded), the ones nearest it, among the messages
// whose parent is the given one (0: the room's top-level messages). Clients
// send it, and the web API builds it in-process. Answered by
// TextMessagesInRoomResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 boundary id, Int32 limit,
// Bool direction (true Next, false Previous). The parent id does not travel:
// a request read holds 0 there, so clients list top-level messages only.
class TextMessagesInRoomRequest : public Request
{
public:
    enum Direction : qint32 {
        // Ids below the boundary.
        Previous = 0,
        // Ids above the boundary.
        Next = 1,
    };

    // The null request: everything 0, Previous.
    TextMessagesInRoomRequest();
    TextMessagesInRoomRequest(qint32 requestId, qint64 roomId, qint64 parentTextMessageId,
                              qint64 boundaryTextMessageId, qint32 maxTextMessagesLimit, Direction direction);

    qint64 roomId() const { return m_roomId; }
    qint64 parentTextMessageId() const { return m_parentTextMessageId; }
    qint64 boundaryTextMessageId() const { return m_boundaryTextMessageId; }
    qint32 maxTextMessagesLimit() const { return m_maxTextMessagesLimit; }
    Direction direction() const { return m_direction; }

    // By index, the five elements; a missing or mistyped element logs
    // "Wrong args:" at critical level and gives the null request. Further
    // arguments are ignored.
    static TextMessagesInRoomRequest fromArgs(const ArgList &args);
    // The five elements that fromArgs reads, so that a request written is
    // read back; the parent id is left out.
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_parentTextMessageId;
    qint64 m_boundaryTextMessageId;
    qint32 m_maxTextMessagesLimit;
    Direction m_direction;
};

} // namespace client_server_protocol
