/*
 * Converts a LatestTextMessagesInRoomRequest between its object form and a four-element argument
 * list, and formats it for debugging. The list holds the request id, room id, lower message id
 * bound and message limit. The two 64-bit ids and the 32-bit limit must keep their widths on both
 * sides: fromArgs reads index 3 with getInt32, matching the appendInt32 in toArgs.
 */
#include "client_server_protocol/src/latest_text_messages_in_room_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// The null request holds limit 0 and bound id 0, the same values a parse failure returns.
LatestTextMessagesInRoomRequest::LatestTextMessagesInRoomRequest()
    : Request(NetworkMessageType::LatestTextMessagesInRoomRequest)
    , m_roomId(0)
    , m_greaterThanTextMessageId(0)
    , m_maxTextMessagesLimit(0)
{
}

LatestTextMessagesInRoomRequest::LatestTextMessagesInRoomRequest(qint32 requestId, qint64 roomId,
                                                                 qint64 greaterThanTextMessageId,
                                                                 qint32 maxTextMessagesLimit)
    : Request(NetworkMessageType::LatestTextMessagesInRoomRequest, requestId)
    , m_roomId(roomId)
    , m_greaterThanTextMessageId(greaterThanTextMessageId)
    , m_maxTextMessagesLimit(maxTextMessagesLimit)
{
}

LatestTextMessagesInRoomRequest LatestTextMessagesInRoomRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 greaterThanTextMessageId = 0;
    qint32 maxTextMessagesLimit = 0;
    // Types matter as much as order. A limit sent as Int64 is mistyped for getInt32 at index 3 and
    // gives the null request.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &greaterThanTextMessageId)
        || !args.getInt32(3, &maxTextMessagesLimit)) {
        qCritical() << "Wrong args:" << args.toString();
        return LatestTextMessagesInRoomRequest();
    }
    return LatestTextMessagesInRoomRequest(requestId, roomId, greaterThanTextMessageId, maxTextMessagesLimit);
}

// For example, room 7, messages above id 100 and limit 50 travel as [requestId, 7, 100, 50].
ArgList LatestTextMessagesInRoomRequest::toArgs() const
{
    // requestIdArgs supplies the request id that fromArgs reads at index 0; the three appends
    // follow as indexes 1 to 3.
    ArgList args = requestIdArgs();
    args.appendInt64(m_roomId);
    args.appendInt64(m_greaterThanTextMessageId);
    args.appendInt32(m_maxTextMessagesLimit);
    return args;
}

QString LatestTextMessagesInRoomRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_greaterThanTextMessageId"), QString::number(m_greaterThanTextMessageId));
    builder.add(QStringLiteral("m_maxTextMessagesLimit"), QString::number(m_maxTextMessagesLimit));
    return builder.toString();
}

} // namespace client_server_protocol
