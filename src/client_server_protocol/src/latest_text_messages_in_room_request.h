#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Asks for the latest text messages of a room, comments included, with ids
// above a given id: the highest ids, at most a limit of them. Answered by
// LatestTextMessagesInRoomResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 id the messages lie above,
// Int32 most messages wanted.
class LatestTextMessagesInRoomRequest : public Request
{
public:
    // The null request: everything 0.
    LatestTextMessagesInRoomRequest();
    LatestTextMessagesInRoomRequest(qint32 requestId, qint64 roomId, qint64 greaterThanTextMessageId,
                                    qint32 maxTextMessagesLimit);

    qint64 roomId() const { return m_roomId; }
    qint64 greaterThanTextMessageId() const { return m_greaterThanTextMessageId; }
    qint32 maxTextMessagesLimit() const { return m_maxTextMessagesLimit; }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static LatestTextMessagesInRoomRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_greaterThanTextMessageId;
    qint32 m_maxTextMessagesLimit;
};

} // namespace client_server_protocol
