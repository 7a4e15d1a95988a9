/*
 * Builds, reads and writes the request for text messages in a room. The parent id is set only
 * through the full constructor used in-process, because fromArgs and toArgs both skip it. A
 * request read from the wire therefore always holds parent 0.
 */
#include "client_server_protocol/text_message/text_messages_in_room_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TextMessagesInRoomRequest::TextMessagesInRoomRequest()
    : Request(NetworkMessageType::TextMessagesInRoomRequest)
    , m_roomId(0)
    , m_parentTextMessageId(0)
    , m_boundaryTextMessageId(0)
    , m_maxTextMessagesLimit(0)
    , m_direction(Previous)
{
}

TextMessagesInRoomRequest::TextMessagesInRoomRequest(qint32 requestId, qint64 roomId, qint64 parentTextMessageId,
                                                     qint64 boundaryTextMessageId, qint32 maxTextMessagesLimit,
                                                     Direction direction)
    : Request(NetworkMessageType::TextMessagesInRoomRequest, requestId)
    , m_roomId(roomId)
    , m_parentTextMessageId(parentTextMessageId)
    , m_boundaryTextMessageId(boundaryTextMessageId)
    , m_maxTextMessagesLimit(maxTextMessagesLimit)
    , m_direction(direction)
{
}

TextMessagesInRoomRequest TextMessagesInRoomRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 boundaryTextMessageId = 0;
    qint32 maxTextMessagesLimit = 0;
    bool isNext = false;
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &boundaryTextMessageId)
        || !args.getInt32(3, &maxTextMessagesLimit) || !args.getBool(4, &isNext)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessagesInRoomRequest();
    }
    // The parent is passed as 0 because it has no element on the wire. The Bool maps true to Next
    // and false to Previous, so any other direction value cannot arrive this way.
    return TextMessagesInRoomRequest(requestId, roomId, 0, boundaryTextMessageId, maxTextMessagesLimit,
                                     isNext ? Next : Previous);
}

ArgList TextMessagesInRoomRequest::toArgs() const
{
    // Starts from the request id arguments, so the elements that follow land at the indices
    // fromArgs reads: room 1, boundary 2, limit 3, direction 4.
    ArgList args = requestIdArgs();
    args.appendInt64(m_roomId);
    args.appendInt64(m_boundaryTextMessageId);
    args.appendInt32(m_maxTextMessagesLimit);
    // Direction is sent as a Bool: Next writes true and Previous writes false, which matches the
    // isNext test in fromArgs.
    args.appendBool(m_direction == Next);
    return args;
}

QString TextMessagesInRoomRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    // The parent id appears in the debug text even though it never travels, so logs of in-process
    // requests still show which thread was asked for.
    builder.add(QStringLiteral("m_parentTextMessageId"), QString::number(m_parentTextMessageId));
    builder.add(QStringLiteral("m_boundaryTextMessageId"), QString::number(m_boundaryTextMessageId));
    builder.add(QStringLiteral("m_maxTextMessagesLimit"), QString::number(m_maxTextMessagesLimit));
    builder.add(QStringLiteral("m_direction"), m_direction == Next ? QStringLiteral("Next") : QStringLiteral("Previous"));
    return builder.toString();
}

} // namespace client_server_protocol
