/*
 * Converts a KeyFrameForScreenSharingRequiredRequest between its object form and a three-element
 * argument list of request id, room id and publisher user id, and formats it for debugging. toArgs
 * starts from the base class's requestIdArgs list and appends the two ids. fromArgs reads the
 * request id at index 0 to match.
 */
#include "client_server_protocol/src/key_frame_for_screen_sharing_required_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Room and publisher are -1 in the null request, which fromArgs also returns on any bad list.
KeyFrameForScreenSharingRequiredRequest::KeyFrameForScreenSharingRequiredRequest()
    : Request(NetworkMessageType::KeyFrameForScreenSharingRequiredRequest)
    , m_roomId(-1)
    , m_screenPublisherUserId(-1)
{
}

KeyFrameForScreenSharingRequiredRequest::KeyFrameForScreenSharingRequiredRequest(qint32 requestId, qint64 roomId,
                                                                                 qint64 screenPublisherUserId)
    : Request(NetworkMessageType::KeyFrameForScreenSharingRequiredRequest, requestId)
    , m_roomId(roomId)
    , m_screenPublisherUserId(screenPublisherUserId)
{
}

KeyFrameForScreenSharingRequiredRequest KeyFrameForScreenSharingRequiredRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 screenPublisherUserId = 0;
    // Reads stop at the first failure. The 0 defaults in the locals never reach a returned
    // request, because any failure returns the null request.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &screenPublisherUserId)) {
        qCritical() << "Wrong args:" << args.toString();
        return KeyFrameForScreenSharingRequiredRequest();
    }
    return KeyFrameForScreenSharingRequiredRequest(requestId, roomId, screenPublisherUserId);
}

ArgList KeyFrameForScreenSharingRequiredRequest::toArgs() const
{
    // fromArgs reads the request id at index 0 and the room at 1. The list from requestIdArgs must
    // therefore end with the request id before these appends.
    ArgList args = requestIdArgs();
    args.appendInt64(m_roomId);
    args.appendInt64(m_screenPublisherUserId);
    return args;
}

QString KeyFrameForScreenSharingRequiredRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_screenPublisherUserId"), QString::number(m_screenPublisherUserId));
    return builder.toString();
}

} // namespace client_server_protocol
